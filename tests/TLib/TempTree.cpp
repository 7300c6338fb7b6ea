/*
 * Gives a test its own folder under the system's temporary folder. The other methods turn a
 * relative name into a full one through path and then act on the disk directly, independent of the
 * functions under test.
 */
#include "TempTree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempTree::TempTree()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tlibXXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer that
    // ends in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp");
    root_ = buffer.data();
}

TempTree::~TempTree()
{
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string TempTree::path(const std::string& relative) const
{
    return root_ + "/" + relative;
}

void TempTree::file(const std::string& relative, const std::string& content) const
{
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    std::ofstream(path(relative), std::ios::binary) << content;
}

void TempTree::folder(const std::string& relative) const
{
    std::filesystem::create_directories(path(relative));
}

bool TempTree::exists(const std::string& relative) const
{
    std::error_code ec;
    // Looks at a link itself and not its target, so a dangling link still exists.
    return std::filesystem::exists(std::filesystem::symlink_status(path(relative), ec));
}

std::string TempTree::read(const std::string& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
