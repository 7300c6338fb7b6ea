#pragma once
// Who is behind a file's owner or group: the records of users and groups, from the machine's own
// files and from the system's name service, and the owner the kernel shows for one that this user
// namespace does not map. Every read tells when it failed: a record missing because its source
// could not be read is not a record that is not there.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct UserRecord {
    std::string name;
    uid_t user = 0;
    gid_t primary = 0;  // the user's own group
};

struct GroupRecord {
    std::string name;
    gid_t group = 0;
    std::vector<std::string> members;  // by their names
};

enum class RecordSource {
    // The machine's own /etc/passwd and /etc/group, read whole: each line of the group file a
    // record, a line marked as a comment too, as the lookup of a user's groups at login reads it.
    Files,
    // Every source the system's name service asks, those files among them; a walk lists only the
    // records of the sources that list theirs (a network directory may list none).
    NameService,
};

class Accounts {
public:
    virtual ~Accounts() = default;
    // Hands every record of the source to `each`, in the source's order: 0 once all are read, else
    // the system's number for why the walk ended before its end. A file that is not there holds
    // no record.
    virtual int WalkUsers(RecordSource source, const std::function<void(const UserRecord&)>& each) const = 0;
    virtual int WalkGroups(RecordSource source, const std::function<void(const GroupRecord&)>& each) const = 0;
    // The name service's record of the group's number, from the first of its sources that has one,
    // as a program that looks the number up finds it; `found` is left empty where none has it. 0,
    // else the system's number for why it could not be looked up.
    virtual int FindGroup(gid_t group, std::optional<GroupRecord>& found) const = 0;
    // The sources that the name service asks for users and groups (see name_sources.h): 0, else
    // the system's number for why its configuration could not be read.
    virtual int NameSources(std::vector<std::string>& sources) const = 0;
    // The owner that a file of an unmapped user (root's, among others) shows here; nothing where
    // every user is mapped, as outside any user namespace, and that number is a user's own.
    virtual std::optional<uid_t> UnmappedOwner() const = 0;
};

// As the machine's files, the system's name service and the kernel tell.
const Accounts& SystemAccounts();

}  // namespace platform
