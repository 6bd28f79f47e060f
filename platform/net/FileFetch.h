#pragma once
// The read behind a file address (file:///path, or file://localhost/path): the local file whole,
// up to the body limit, with the answers a web transfer gives (WebResponse). A local file is read
// at once while the main thread waits: it needs no network thread, and the answer then lands on the
// same frame of every run. Only regular files are read (a FIFO would hold the game in open() for
// ever), and the request's time limit holds as for the web: the read runs on a thread of its own,
// and a file that has not been read by then (a stalled network mount, say) fails the request.

#include <chrono>
#include <string_view>

#include "platform/net/WebRequest.h"

namespace engine {

class FileFetch {
public:
    static WebResponse Get(std::string_view url, std::chrono::milliseconds timeout = kWebRequestTimeout);
};

}  // namespace engine
