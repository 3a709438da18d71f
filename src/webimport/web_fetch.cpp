/*
 * Sends requests through fetch.client and sorts the replies by marks in their text. GetURL asks
 * once, GetDataByPIDs works through a list in batches, and GetInternetData repeats one request
 * while the reply is worth another try. All three answer an unauthorized reply with LoginAndRepeat
 * and report through err, where empty means that no error was recognised. A TransportFailure
 * passes through the first two to their caller, but GetInternetData turns it into err text.
 */
#include "webimport/web_fetch.h"

#include <algorithm>

#include "common/text.h"

namespace WebImport {

namespace {

bool Contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// needle is upper case; text is compared as if upper-cased (ASCII letters only).
bool ContainsAnyCase(std::string_view text, std::string_view needle) {
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                     [](char a, char b) { return Upper(a) == b; }) != text.end();
}

// An empty entry counts as blank too, since nothing other than a space is found in it.
bool Blank(const std::string& entry) { return entry.find_first_not_of(' ') == std::string::npos; }

// The error text of a reply in the exact-case sorting; empty for a success.
std::string ExactError(ReplyClass c) {
  switch (c) {
    case ReplyClass::Unauthorized: return kAccessFailed;
    case ReplyClass::InputIncomplete: return kInvalidInput;
    case ReplyClass::Empty: return kTimeout;
    default: return {};
  }
}

// The same for GetInternetData's sorting.
std::string AnyCaseError(ReplyClass c) {
  switch (c) {
    case ReplyClass::Unauthorized: return kAccessFailedData;
    case ReplyClass::InputIncomplete: return kInvalidInput;
    case ReplyClass::ErrorReport: return kServletError;
    case ReplyClass::Unavailable: return kUnavailable;
    case ReplyClass::Empty: return kTimeout;
    default: return {};
  }
}

// The login step: shows the login dialog; when it is accepted, the credentials
// go on the client and the same request is sent again at once.
bool LoginAndRepeat(Fetch& fetch, const Request& url, std::string& reply) {
  std::string user, password;
  // A refused dialog leaves reply as it was, still holding the unauthorized text.
  if (!fetch.host.Login(user, password)) return false;
  fetch.client.SetCredentials(user, password);
  reply = fetch.client.Get(url);
  return true;
}

}  // namespace

std::string Request::Target() const {
  std::string t = path;
  // Path "p" with the pairs (1, A) and (2, B) gives "p?1=A&2=B".
  for (std::size_t i = 0; i < query.size(); ++i) t += (i ? "&" : "?") + query[i].first + "=" + query[i].second;
  return t;
}

// The first mark found decides, so a reply with both the unauthorized and the incomplete mark
// counts as Unauthorized and leads to the login.
ReplyClass ClassifyExact(std::string_view reply) {
  if (Contains(reply, kMarkUnauthorized)) return ReplyClass::Unauthorized;
  if (Contains(reply, kMarkInputIncomplete)) return ReplyClass::InputIncomplete;
  if (Contains(reply, kMarkErrorReport)) return ReplyClass::ErrorReport;
  if (Contains(reply, kMarkUnavailable)) return ReplyClass::Unavailable;
  return reply.empty() ? ReplyClass::Empty : ReplyClass::Text;
}

// The unauthorized mark is still compared in exact case. The other marks must be upper case
// constants, because ContainsAnyCase converts only the reply.
ReplyClass ClassifyAnyCase(std::string_view reply) {
  if (Contains(reply, kMarkUnauthorized)) return ReplyClass::Unauthorized;
  if (ContainsAnyCase(reply, kMarkInputIncomplete)) return ReplyClass::InputIncomplete;
  if (ContainsAnyCase(reply, kMarkErrorReport)) return ReplyClass::ErrorReport;
  if (ContainsAnyCase(reply, kMarkUnavailable)) return ReplyClass::Unavailable;
  return reply.empty() ? ReplyClass::Empty : ReplyClass::Text;
}

// Covers pids from first up to but not including last. Keys restart at 1 in each request, and a
// blank entry leaves a gap: first 50, last 53 and a blank pids[51] give the keys 1 and 3.
Request DatasheetRequest(const std::vector<std::string>& pids, std::size_t first, std::size_t last) {
  Request r;
  r.path = kDatasheetPath;
  last = std::min(last, pids.size());
  for (std::size_t i = first; i < last; ++i)
    if (!Blank(pids[i])) r.query.emplace_back(std::to_string(i - first + 1), pids[i]);
  return r;
}

// Leaves the wait pointer on, so the caller has to restore it.
void GetURL(Fetch& fetch, const Request& url, std::string& reply, std::string& err) {
  err.clear();
  fetch.host.WaitPointer();
  reply = fetch.client.Get(url);
  // The three tests all run in this order; a later one replaces the text of an earlier one.
  if (Contains(reply, kMarkUnauthorized)) {
    if (LoginAndRepeat(fetch, url, reply))
      err = Contains(reply, kMarkUnauthorized) ? kAccessFailed : std::string();
    else
      err = kAccessFailed;
  }
  // After a login this looks at the second reply, which has replaced the first. If that one is
  // empty, the access error is cleared above and the timeout text is set below.
  if (Contains(reply, kMarkInputIncomplete)) err = kInvalidInput;
  if (reply.empty()) err = kTimeout;
}

void GetDataByPIDs(Fetch& fetch, const std::vector<std::string>& pids, std::string& reply, std::string& err) {
  reply.clear();
  err.clear();
  const std::size_t n = pids.size();
  fetch.host.SetBarMaximum(static_cast<long>(n));
  for (std::size_t b = 0; b < kMaxBatches; ++b) {
    const std::size_t offset = b * kBatchSize;
    // The last batch may be short: if kBatchSize were 50, 120 entries would give 0-50, 50-100 and
    // 100-120.
    const std::size_t end = std::min(offset + kBatchSize, n);
    const Request url = DatasheetRequest(pids, offset, end);
    // A batch of blanks only sends no request, but still counts in the progress below.
    if (!url.query.empty()) {
      std::string batch;
      for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        batch = fetch.client.Get(url);
        const ReplyClass c = ClassifyExact(batch);
        if (c == ReplyClass::Unauthorized) {
          if (!LoginAndRepeat(fetch, url, batch)) {
            err = kAccessFailed;
            return;
          }
          // The repeat of the last attempt is the batch's reply, sorted like any other.
          err = attempt == kAttempts ? ExactError(ClassifyExact(batch)) : std::string();
        } else if (c == ReplyClass::InputIncomplete || c == ReplyClass::Empty) {
          // Kept only if no later attempt does better: a usable reply clears it, and another
          // failure replaces it.
          err = ExactError(c);
        } else {
          err.clear();
          break;
        }
        fetch.host.Wait(kWaitMs);
      }
      // Ends the whole download; reply keeps the batches before this one, so callers must look at
      // err first.
      if (!err.empty()) return;
      reply += batch;
    }
    if (end >= n) return;
    // Counts places in pids, blank ones included, and not the datasheets received.
    const std::size_t covered = offset + kBatchSize;
    if (static_cast<long>(covered) < fetch.host.BarMaximum()) fetch.host.SetBarValue(static_cast<long>(covered));
    fetch.host.SetInfoLine(" " + std::to_string(covered) + " downloaded so far...");
    fetch.host.Refresh();
  }
}

}  // namespace WebImport

namespace modIntData {

using namespace WebImport;

void GetInternetData(Fetch& fetch, const Request& url, std::string& reply, std::string& err) {
  reply.clear();
  err.clear();
  fetch.host.WaitPointer();
  try {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      // A transport failure leaves the reply received before.
      reply = fetch.client.Get(url);
      const ReplyClass c = ClassifyAnyCase(reply);
      bool end = false;
      if (c == ReplyClass::Unauthorized) {
        if (!LoginAndRepeat(fetch, url, reply)) {
          err = kAccessFailedData;
          end = true;
        } else {
          err = attempt == kAttempts ? AnyCaseError(ClassifyAnyCase(reply)) : std::string();
        }
      } else {
        err = AnyCaseError(c);
        // A refused input or an error report is final, and plain text is the success. Unavailable
        // and empty replies fall through to the wait and are asked for again, until the attempts
        // run out and the last error stands.
        end = c == ReplyClass::InputIncomplete || c == ReplyClass::ErrorReport || c == ReplyClass::Text;
      }
      if (end) break;
      fetch.host.Wait(kWaitMs);
    }
  } catch (const TransportFailure& f) {
    // If the first attempt came back empty and the second fails in transport, err holds the
    // timeout text, a line break and the transport text.
    err = err.empty() ? std::string(f.what()) : err + "\r\n" + f.what();
  }
  fetch.host.DefaultPointer();
}

}  // namespace modIntData
