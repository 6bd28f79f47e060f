// Advert configurations that cannot be used, served by a loopback server and read as files: each
// time the game goes on without adverts, its autoplay plays a round, and one clear line says why.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tests/ads/AdsRun.h"

namespace {

using adstest::AdsRun;
using nlohmann::json;

// The documents, by name.
std::map<std::string, std::string> Documents() {
    std::string nested(100000, '[');
    nested += std::string(100000, ']');
    return {
        {"empty", ""},
        {"not-json", "<html><body>502 Bad Gateway</body></html>"},
        {"number-root", "42"},
        {"nested", nested},
        {"huge", R"({"ads": [{"LiveAds": "Admob", "pad": ")" + std::string(5 << 20, 'x') + R"("}]})"},
    };
}

// Serves the documents at /doc/NAME; /stall answers only after the game's time-out; /closed
// sends the start of a body and drops the connection.
class HostileServer {
public:
    HostileServer() : docs_(Documents()) {
        server_.Get(R"(/doc/([a-z-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(docs_.at(req.matches[1]), "application/json");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Waits 15 s unless the destructor sets closing_ first. The predicate also covers a
            // notice sent before the wait began.
            released_.wait_for(lock, std::chrono::seconds(15), [this] { return closing_; });
            // The late answer is a usable configuration, so a game that waited for it would have
            // adverts and fail the test.
            res.set_content(R"({"ads": [{"LiveAds": "Admob"}]})", "application/json");
        });
        server_.Get("/closed", [](const httplib::Request&, httplib::Response& res) {
            // The response promises 4096 bytes; 22 are written, and returning false aborts the
            // rest, so the client is left with a short body.
            res.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(R"({"ads": [{"LiveAds": "Ad)", 22);
                return false;  // the connection goes with the body unfinished
            });
        });
        // One request per connection, so no idle connection keeps a worker busy when the server
        // stops.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, and it is known before the thread starts, so Url() is
        // right as soon as the constructor ends.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: a stalled handler has to be released before the join, which waits for the
    // listening thread to finish. The lock is confined to its block because the handler needs the
    // mutex to wake up; holding it through the join would block both sides.
    ~HostileServer() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    const std::map<std::string, std::string> docs_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
};

// Waits (in wall time, for the stall) until the configuration is given up, then lets autoplay
// play into the round.
const char* kScript = R"(until ads.config "unusable" 100000
until round.smashed >=3 120
DUMP end
quit
)";

void ExpectNoAdvertsAndOneLine(AdsRun& run, const std::string& why) {
    const json end = run.Dump("end");
    ASSERT_TRUE(end.is_object());
    const json& ads = end["ads"];
    EXPECT_EQ(ads["config"], "unusable");
    EXPECT_EQ(ads["mainKey"], "");
    // In the adapter tests a load sets its marker to 1 or 2; 0 here goes with no load having been
    // started.
    for (const char* marker : {"noAdNoBanner", "noAdNoInterstitial", "noAdNoReward"})
        EXPECT_EQ(ads[marker], 0) << marker;
    EXPECT_TRUE(ads["fullScreen"].is_null());
    EXPECT_TRUE(ads["banner"].is_null());
    EXPECT_GE(end["round"]["smashed"].get<int>(), 3) << "autoplay plays on";
    const auto lines = run.LogTimes("Ad configuration unusable (");
    // Exactly one report is allowed, so a second attempt that logged its failure again would show
    // up here.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(run.log.find(why), std::string::npos) << why;
    for (const char* load : {"Requesting", "Enter Facebook", "Enter The Banner"})
        EXPECT_EQ(run.LogCount(load), 0u) << load;
}

struct Hostile {
    const char* name;
    const char* why;  // in the log line
};

// Two suites share one parameter type, so a case can run over HTTP, as a file, or both. The broken
// connections have no counterpart as a file.
class HostileOverHttp : public ::testing::TestWithParam<Hostile> {};
class HostileAsFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileOverHttp, TheGameGoesOnWithoutAdverts) {
    const Hostile& h = GetParam();
    // Declared before the run, the server is destroyed after it and can answer for as long as the
    // run lasts.
    HostileServer server;
    const std::string path = std::string(h.name) == "stall" || std::string(h.name) == "closed"
                                 ? std::string("/") + h.name
                                 : std::string("/doc/") + h.name;
    AdsRun run;
    run.Run(kScript, {"--autoplay", "--ads-config", server.Url(path)});
    ExpectNoAdvertsAndOneLine(run, h.why);
}

TEST_P(HostileAsFile, TheGameGoesOnWithoutAdverts) {
    const Hostile& h = GetParam();
    AdsRun run;
    const std::string url = run.Config(Documents().at(h.name), std::string(h.name) + ".json");
    run.Run(kScript, {"--autoplay", "--ads-config", url});
    ExpectNoAdvertsAndOneLine(run, h.why);
}

// The huge document is well formed, yet it is expected to fail as a download, over HTTP and as a
// file alike. A reason that ends after its colon leaves the detail behind it unchecked.
const Hostile kDocuments[] = {
    {"empty", "(empty document)"},
    {"not-json", "(not JSON)"},
    {"number-root", "(the document's root is neither an object nor an array)"},
    {"nested", "(the configuration is not an object)"},
    {"huge", "(download failed: "},
};
const Hostile kConnections[] = {
    {"stall", "(download failed: "},
    {"closed", "(download failed: "},
};

// GoogleTest takes only letters, digits and underscores in a parameter's name, so "not-json"
// becomes "not_json".
std::string Name(const ::testing::TestParamInfo<Hostile>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileOverHttp, ::testing::ValuesIn(kDocuments), Name);
INSTANTIATE_TEST_SUITE_P(Connections, HostileOverHttp, ::testing::ValuesIn(kConnections), Name);
INSTANTIATE_TEST_SUITE_P(Documents, HostileAsFile, ::testing::ValuesIn(kDocuments), Name);

}  // namespace
