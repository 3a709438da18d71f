/*
 * Takes the configured text apart from the left: scheme up to "://", one trailing slash off, then
 * a bracketed or a plain host, then the port. ParseWebService hands the host to IsIpv6 or
 * IsHostName depending on the bracket and fills the address after the last check has passed, so a
 * refused value leaves it in its default state.
 */
#include "webimport/web_service.h"

#include <charconv>

#include "common/text.h"

namespace WebImport {

namespace {

// Plain ASCII ranges, so the result does not depend on the locale and bytes above 127 are refused.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A DNS name or an IPv4 address: labels of letters, digits and inner hyphens,
// joined by single dots.
bool IsHostName(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = h.find('.', start);
    const std::string_view label = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!IsAlnum(c) && c != '-') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsIpv6(std::string_view h) {
  if (h.size() < 2) return false;
  // Dots are let through for an IPv4 tail, as in ::ffff:1.2.3.4.
  for (char c : h)
    if (!(IsAlnum(c) || c == ':' || c == '.')) return false;
  return h.find(':') != std::string_view::npos;
}

}  // namespace

bool ParseWebService(std::string_view value, WebServiceAddress& address, std::string& message) {
  message.clear();
  address = {};
  const std::string v = Text::Trim(value);
  if (v.empty()) {
    message = kNoWebService;
    return false;
  }
  auto unusable = [&] {
    message = kWebServiceNotUsable + std::string(value);
    return false;
  };
  std::string_view rest = v;
  const std::size_t sep = rest.find("://");
  if (sep == std::string_view::npos) return unusable();
  const std::string scheme = Text::LCase(rest.substr(0, sep));
  if (scheme != "http" && scheme != "https") return unusable();
  rest.remove_prefix(sep + 3);
  // A second slash stays: "host//" becomes "host/", which then fails as a host name.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);

  std::string_view host, port;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return unusable();
    host = rest.substr(1, close - 1);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return unusable();
      port = after.substr(1);
      if (port.empty()) return unusable();
    }
    if (!IsIpv6(host)) return unusable();
  } else {
    const std::size_t colon = rest.find(':');
    // Without a colon the count is npos, which takes the whole rest as the host.
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = rest.substr(colon + 1);
      if (port.empty()) return unusable();
    }
    if (!IsHostName(host)) return unusable();
  }
  int p = 0;
  if (!port.empty()) {
    // from_chars alone would take a minus sign and stop quietly at the x of "80x", so non-digits
    // are refused first; a number too large for int comes back as an error.
    for (char c : port)
      if (c < '0' || c > '9') return unusable();
    const auto r = std::from_chars(port.data(), port.data() + port.size(), p);
    if (r.ec != std::errc() || p < 1 || p > 65535) return unusable();
  }
  address.scheme = scheme;
  address.host = std::string(host);
  address.port = p;
  return true;
}

}  // namespace WebImport
