#pragma once

#include <cstdint>
#include <string>

// An ONVIF camera is entered by its device-service URL (UTF-8); the NVR also wants the camera's
// address and port, taken from the URL here.

// The text between "http://" (or the start, without it) and the first '/' after it; false when empty.
bool GetUrlHostPort(const std::string& url, std::string& hostPort);
// The host as a host-order IPv4 address when it is a plain dotted address, else 0.
uint32_t GetUrlIP(const std::string& url);
// The decimal port after the host's ':' (leading blanks skipped, read up to the first non-digit);
// 80 when there is none or it does not read as 0..65535.
uint16_t GetUrlPort(const std::string& url);
// False when the URL names no host, as the entry popup's "http://:/onvif/device_service" template does.
bool UrlHasHost(const std::string& url);
