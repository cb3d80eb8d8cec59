#pragma once
// HTTP GET for the game and for tools. The game's form never blocks a frame: the transfer
// progresses inside libcurl between frames and its result is handed to the callback on the main
// thread, from the frame's module slot, so game code sees it like any other event of the frame.
// Only http and https addresses are fetched (redirects included); anything else is refused.
#include <functional>
#include <string>

namespace eng {

struct HttpResponse {
  long status = 0;            // the HTTP status; 0 when no reply arrived
  std::string body;           // the reply's text, whatever the status
  std::string error;          // why the transfer failed; empty when a reply arrived
  bool isNetworkError = false;  // no reply: refused, unreachable, timed out, bad address

  bool isHttpError() const { return !isNetworkError && status >= 400; }
  bool succeeded() const { return !isNetworkError && status >= 200 && status < 300; }
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Starts the request now; the callback runs in a later frame of the current World, also for a
  // failure, unless that World ends first (the request ends with it). timeoutSeconds <= 0 means
  // no limit beyond libcurl's connection timeout. Returns an id for Cancel (0 when there is no
  // World to deliver to; the callback then never runs).
  static unsigned long long Get(const std::string& url, double timeoutSeconds, Callback callback);
  // Drops a pending request of the current World; its callback will not run.
  static void Cancel(unsigned long long id);
  static int pendingCount();  // of the current World

  // Blocks until done; for tools and tests, never for frame code.
  static HttpResponse GetBlocking(const std::string& url, double timeoutSeconds);
};

}  // namespace eng
