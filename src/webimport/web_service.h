#pragma once
// The address of the agency web service: the value of WEB SERVICE= in
// Kormanet.ini, shipped empty (no agency host is built in). Every web command
// checks it before anything else (WebCommands::CheckWebService in
// src/webimport/ui/web_commands.h shows the message and ends the command).
//
// A usable value is "http://" or "https://" (scheme in any case), a host name,
// an IPv4 address or a bracketed IPv6 address, and optionally ":" and a port
// from 1 to 65535; one trailing "/" is allowed, blanks around it are ignored.
// Nothing else: no path, query, user name or password (credentials come from
// the login dialog, never from the configuration file).
//
// Basic credentials travel in clear text over http; https protects them.
#include <string>
#include <string_view>

namespace WebImport {

inline const std::string kNoWebService =
    "No web service is set.\r\n"
    "Enter its address in Kormanet.ini after WEB SERVICE= (http://host[:port] or https://host[:port]).";
inline const std::string kWebServiceNotUsable = "WEB SERVICE= in Kormanet.ini is not usable: ";

// The parts of a usable address.
struct WebServiceAddress {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // as written; an IPv6 address without its brackets
  int port = 0;        // 0: the scheme's default
};

// True when value is usable (address filled). Otherwise message is the text to
// show: kNoWebService for an empty value, else kWebServiceNotUsable + value.
bool ParseWebService(std::string_view value, WebServiceAddress& address, std::string& message);

}  // namespace WebImport
