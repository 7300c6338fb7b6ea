/*
 * Checks how an address, a port and the presence of a host are read from a camera URL. One table
 * feeds each URL to the three readers, and a second test looks at the host and port text cut out
 * of it. Bad input raises no error: the address falls back to 0 and the port to 80.
 */
#include "Rivozor/CameraAdd/OnvifUrl.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t k192_168_1_5 = 0xC0A80105;

// ip is 0 when the host is not a plain dotted address; hasHost can still be true then, as for a
// host name.
struct UrlCase {
    const char* url;
    uint32_t ip;
    uint16_t port;
    bool hasHost;
};

// A port is read like a number at the start of a text: leading blanks are skipped and reading ends
// at the first other character, so ": 81" and ":81x" both give 81.
const UrlCase kCases[] = {
    {"http://192.168.1.5/onvif/device_service", k192_168_1_5, 80, true},
    {"http://192.168.1.5:8080/onvif/device_service", k192_168_1_5, 8080, true},
    {"http://192.168.1.5:abc/onvif/device_service", k192_168_1_5, 80, true},
    {"http://192.168.1.5: 81/x", k192_168_1_5, 81, true},
    {"http://192.168.1.5:81x/x", k192_168_1_5, 81, true},
    {"192.168.1.5:81", k192_168_1_5, 81, true},               // no scheme: read from the start
    {"http://192.168.1.5:65535/", k192_168_1_5, 65535, true},
    {"http://192.168.1.5:65536/", k192_168_1_5, 80, true},     // above a port: fails to read
    {"http://192.168.1.5:99999999999999999999/", k192_168_1_5, 80, true},
    {"http://192.168.1.5:-1/", k192_168_1_5, 80, true},
    {"http://192.168.1.5:/", k192_168_1_5, 80, true},
    {"http://camera.invalid:8000/onvif", 0, 8000, true},       // a name: no address
    {"http://192.168.01.5/", 0, 80, true},                     // not the plain dotted form
    {"http://0.0.0.0/", 0, 80, true},
    {"http://\xe6\x91\x84\xe5\x83\x8f/", 0, 80, true},         // CJK host bytes
    {"http://:/onvif/device_service", 0, 80, false},           // the entry popup's template
    {"http://", 0, 80, false},
    {"", 0, 80, false},
    {"/onvif", 0, 80, false},
    {"HTTP://192.168.1.5/", 0, 80, true},                      // the scheme is matched exactly: host "HTTP"
    {"rtsp://http://192.168.1.5:554/", k192_168_1_5, 554, true},
};

TEST(OnvifUrl, AddressPortAndHostFromTheUrl) {
    for (const UrlCase& c : kCases) {
        EXPECT_EQ(GetUrlIP(c.url), c.ip) << c.url;
        EXPECT_EQ(GetUrlPort(c.url), c.port) << c.url;
        EXPECT_EQ(UrlHasHost(c.url), c.hasHost) << c.url;
    }
}

TEST(OnvifUrl, HostPortStopsAtTheFirstSlashAfterTheScheme) {
    // Reused for all three calls, so the last check proves that a failing call empties it.
    std::string hostPort;
    EXPECT_TRUE(GetUrlHostPort("http://10.0.0.1:80/a/b", hostPort));
    EXPECT_EQ(hostPort, "10.0.0.1:80");
    EXPECT_TRUE(GetUrlHostPort("10.0.0.1", hostPort));
    EXPECT_EQ(hostPort, "10.0.0.1");
    EXPECT_FALSE(GetUrlHostPort("http:///x", hostPort));
    EXPECT_EQ(hostPort, "");
}

}  // namespace
