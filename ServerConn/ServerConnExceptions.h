#pragma once

// The exceptions of the server-connection library. Codecs throw them by value; decoders and
// header readers catch them and report a plain false, sending encoders let them reach their caller.

#include <exception>
#include <string>

namespace ServerConn {

class serverconn_exception : public std::exception {
public:
    explicit serverconn_exception(std::string text) : m_strText(std::move(text)) {}
    const char* what() const noexcept override { return m_strText.c_str(); }

private:
    std::string m_strText;
};

// A put, get or seek would pass the end of its buffer.
class buffer_exception : public serverconn_exception {
public:
    buffer_exception() : serverconn_exception("buffer parse exception") {}
};

// A message is shorter than its header, its fixed part or what its own counts declare.
class length_exception : public serverconn_exception {
public:
    length_exception() : serverconn_exception("length exception") {}
};

class groupcode_exception : public serverconn_exception {
public:
    groupcode_exception() : serverconn_exception("groupcode exception") {}
};

class datanull_exception : public serverconn_exception {
public:
    datanull_exception() : serverconn_exception("datanull exception") {}
};

// A list page past its total, or a preset list past its maximum ("uscount>ucMaxNum").
class count_exception : public serverconn_exception {
public:
    explicit count_exception(std::string text = "count exception") : serverconn_exception(std::move(text)) {}
};

class sequence_exception : public serverconn_exception {
public:
    sequence_exception(unsigned total, unsigned index)
        : serverconn_exception("sequence exception:tot=" + std::to_string(total) + ", sub=" + std::to_string(index))
    {
    }
};

class connnull_exception : public serverconn_exception {
public:
    connnull_exception() : serverconn_exception("connnull exception") {}
};

class ipzero_exception : public serverconn_exception {
public:
    ipzero_exception() : serverconn_exception("ipzero exception") {}
};

class camnull_exception : public serverconn_exception {
public:
    camnull_exception() : serverconn_exception("camnull exception") {}
};

class camempty_exception : public serverconn_exception {
public:
    camempty_exception() : serverconn_exception("camempty exception") {}
};

class timernull_exception : public serverconn_exception {
public:
    timernull_exception() : serverconn_exception("timernull exception") {}
};

}  // namespace ServerConn
