#pragma once

#include <filesystem>
#include <string>

// A fresh temporary folder for one test, removed with everything in it afterwards.
class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    // root + "/" + relative
    std::string path(const std::string& relative) const;
    // Creates a file (and its folders) holding `content`.
    void file(const std::string& relative, const std::string& content = "x") const;
    void folder(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    std::string read(const std::string& relative) const;

private:
    std::string root_;
};
