/*
 * Checks web and file requests end to end, in both the callback form and the awaited form, against
 * a loopback HTTP server and files in a temporary directory. Results arrive only while frames run,
 * so the fixture's tests start a request and pump the engine until its result shows; those that
 * count calls then settle, which gives a duplicate or unwanted call the chance to be counted. The
 * shutdown tests instead build their own engine in an inner scope, so that what its destruction
 * leaves behind can be checked afterwards.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/WebWorker.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// onMainThread starts true and can only turn false, so it means nothing until calls shows that a
// completion came.
struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    WebResponse response;
};

class NetWebRequest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    nettest::LoopbackServer server;
    Engine engine;  // goes first, so its requests end before the server does
    std::thread::id mainThread = std::this_thread::get_id();

    // The temporary stream closes at the end of its statement, so the text is written out before
    // the URL is handed back.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return WebRequest::FileUrl(dir.file(name));
    }

    // The callback form, completed; counts every call.
    Outcome Fetch(const std::string& url, WebRequestOptions options = {}) {
        // Shared with the callback, so a completion that comes after a failed wait still writes to
        // live memory.
        auto out = std::make_shared<Outcome>();
        WebRequest::Get(
            url, nullptr,
            [out, main = mainThread](const WebResponse& r) {
                ++out->calls;
                out->onMainThread = out->onMainThread && std::this_thread::get_id() == main;
                out->response = r;
            },
            options);
        EXPECT_EQ(out->calls, 0) << "completes in the frame loop, never inside Get";
        EXPECT_TRUE(nettest::Pump(engine, [&] { return out->calls > 0; })) << url;
        nettest::Settle(engine);
        return *out;
    }
};

class Fetcher : public ComponentT<Fetcher> {
public:
    std::optional<WebResponse> result;
    std::thread::id thread;

    // Both parameters are taken by value and so live in the coroutine's own frame: a URL passed as
    // a temporary is still there after the caller's expression has ended.
    Coroutine Run(std::string url, WebRequestOptions options) {
        WebResponse r = co_await WebRequest::Get(std::move(url), options);
        // Read after the await, so it names the thread that resumed the sequence. The result,
        // which the tests wait on, is set last.
        thread = std::this_thread::get_id();
        result = std::move(r);
    }
};

TEST_F(NetWebRequest, EachOutcomeCompletesOnceOnTheMainThread) {
    std::string marker = "contents that must never leave this file";
    std::string secretFile = WriteFile("secret.txt", marker);
    // Opening a FIFO for reading normally blocks until a writer comes, and nothing here writes to
    // this one, so a request that simply opened it would hang.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string url;
        WebRequestOptions options;
        bool ok;
        // 0 when there was no HTTP answer, as for files, a refused connection, a time-out or a
        // rejected scheme.
        int status;
        std::optional<std::string> body;  // checked when set
        size_t bodySize;                  // checked when no body is given
        std::string errorHas;             // a fragment of the error text; empty: no error
    };
    const size_t MiB = kWebBodyLimit;
    std::vector<Case> cases = {
        {server.Url("/ok"), {}, true, 200, "hello", 0, ""},
        {server.Url("/missing"), {}, false, 404, "no such page", 0, "HTTP error 404"},
        {server.Url("/broken"), {}, false, 500, "server fault", 0, "HTTP error 500"},
        {server.Url("/empty"), {}, true, 200, "", 0, ""},
        {server.Url("/to-ok"), {}, true, 200, "hello", 0, ""},
        {server.Url("/bytes/" + std::to_string(MiB)), {}, true, 200, std::nullopt, MiB, ""},
        {server.Url("/bytes/" + std::to_string(MiB + 1)), {}, false, 200, std::nullopt, MiB, "1 MiB limit"},
        {server.Url("/bytes/" + std::to_string(5 * MiB)), {}, false, 200, std::nullopt, MiB, "1 MiB limit"},
        {server.Url("/hang"), {.timeout = 200ms}, false, 0, std::nullopt, 0, "timed out after 200 ms"},
        {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/",
         {},
         false,
         0,
         "",
         0,
         "connection refused"},
        {server.Url("/redirect?to=" + secretFile), {}, false, 302, "", 0, "not allowed"},
        {"ftp://127.0.0.1/file", {}, false, 0, "", 0, "scheme not allowed"},
        {"/etc/hostname", {}, false, 0, "", 0, "scheme not allowed"},
        {WriteFile("a doc (1).json", "{\"k\": 1}"), {}, true, 0, "{\"k\": 1}", 0, ""},
        {WriteFile("empty.txt", ""), {}, true, 0, "", 0, ""},
        {WriteFile("big.bin", std::string(2 * MiB, 'y')), {}, false, 0, std::nullopt, MiB, "1 MiB limit"},
        {WebRequest::FileUrl(dir.file("absent.json")), {}, false, 0, "", 0, "No such file or directory"},
        {"file://localhost" + WriteFile("here.txt", "here").substr(7), {}, true, 0, "here", 0, ""},
        {WebRequest::FileUrl(dir.file("")), {}, false, 0, "", 0, "not a regular file"},  // a directory
        {WebRequest::FileUrl(fifo), {}, false, 0, "", 0, "not a regular file"},          // never waited on
        {"file://example.com" + WriteFile("far.txt", "far").substr(7), {}, false, 0, "", 0, "malformed"},
        {WriteFile("x.txt", "x") + "%4", {}, false, 0, "", 0, "malformed"},
        {WriteFile("y.txt", "y") + "%00", {}, false, 0, "", 0, "malformed"},
        {"FILE://" + WriteFile("query.txt", "q").substr(7) + "?v=2#top", {}, true, 0, "q", 0, ""},
        {"file://127.0.0.1" + WriteFile("loop.txt", "loop").substr(7), {}, true, 0, "loop", 0, ""},
        {WriteFile("big-exact.bin", std::string(MiB, 'z')), {}, true, 0, std::nullopt, MiB, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 120));
        Outcome o = Fetch(c.url, c.options);
        EXPECT_EQ(o.calls, 1);
        EXPECT_TRUE(o.onMainThread);
        EXPECT_EQ(o.response.ok, c.ok);
        EXPECT_EQ(o.response.status, c.status);
        if (c.body)
            EXPECT_EQ(o.response.body, *c.body);
        else
            EXPECT_EQ(o.response.body.size(), c.bodySize);
        // An empty fragment needs its own branch: find("") matches at 0 in any text, so the search
        // below would accept every error.
        if (c.errorHas.empty())
            EXPECT_EQ(o.response.error, "");
        else
            EXPECT_NE(o.response.error.find(c.errorHas), std::string::npos) << o.response.error;
        // Matters above all for the redirect to the secret file, but holds for each case.
        EXPECT_EQ(o.response.body.find(marker), std::string::npos);
    }
}

TEST_F(NetWebRequest, AwaitedInATimedSequence) {
    auto* f = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Run(server.Url("/ok"), {}));
    ASSERT_TRUE(nettest::Pump(engine, [&] { return f->result.has_value(); }));
    EXPECT_EQ(f->thread, mainThread);
    EXPECT_TRUE(f->result->ok);
    EXPECT_EQ(f->result->body, "hello");
}

TEST_F(NetWebRequest, ManyRequestsOverlapAndEachCompletesOnce) {
    std::vector<int> calls(20, 0);
    // Odd indices ask for the good page and even ones for the missing page, ten of each, so
    // failures overlap with successes.
    for (int i = 0; i < 20; ++i)
        WebRequest::Get(server.Url(i % 2 ? "/ok" : "/missing"), nullptr,
                        [&calls, i](const WebResponse&) { ++calls[i]; });
    // Waits only until no slot is 0; a slot that was called twice passes here and is caught by the
    // comparison with all ones.
    ASSERT_TRUE(nettest::Pump(engine, [&] { return std::count(calls.begin(), calls.end(), 0) == 0; }));
    nettest::Settle(engine);
    EXPECT_EQ(calls, std::vector<int>(20, 1));
    EXPECT_EQ(server.hits(), 20);
}

TEST_F(NetWebRequest, NothingIsDeliveredToAnOwnerThatIsGone) {
    auto* kept = SceneObject::Create("kept")->AddComponent<Fetcher>();
    auto* gone = SceneObject::Create("gone")->AddComponent<Fetcher>();
    auto* goneSequence = SceneObject::Create("goneSequence")->AddComponent<Fetcher>();
    int keptCalls = 0, goneCalls = 0;
    WebRequest::Get(server.Url("/ok"), kept, [&](const WebResponse&) { ++keptCalls; });
    WebRequest::Get(server.Url("/ok"), gone, [&](const WebResponse&) { ++goneCalls; });
    goneSequence->StartCoroutine(goneSequence->Run(server.Url("/ok"), {}));
    // Both owners go before any frame has run, so neither result can have been delivered yet.
    DestroyImmediate(gone->sceneObject());
    DestroyImmediate(goneSequence->sceneObject());
    ASSERT_TRUE(nettest::Pump(engine, [&] { return keptCalls > 0; }));
    nettest::Settle(engine);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(goneCalls, 0);
    // All three requests reached the server: losing the owner stops the delivery, not the request.
    EXPECT_EQ(server.hits(), 3);
}

TEST_F(NetWebRequest, OfflineFailsWebAddressesAtOnceButReadsFiles) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Outcome web = Fetch(server.Url("/ok"));
    EXPECT_EQ(web.calls, 1);
    EXPECT_FALSE(web.response.ok);
    EXPECT_EQ(web.response.status, 0);
    EXPECT_NE(web.response.error.find("no network connection"), std::string::npos);
    // No hit shows that the request was refused before anything was sent.
    EXPECT_EQ(server.hits(), 0);

    Outcome file = Fetch(WriteFile("local.json", "{}"));
    EXPECT_TRUE(file.response.ok);
    EXPECT_EQ(file.response.body, "{}");

    // A carrier network counts as online too, and the earlier refusal does not stick.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Fetch(server.Url("/ok")).response.ok);
}

TEST(NetShutdown, RequestsInFlightAreAbandonedAndNoThreadOutlivesTheEngine) {
    // Declared outside the engine's scope, like calls, so both outlive the requests that use them.
    nettest::SilentPort silent;
    int calls = 0;
    {
        Engine engine;
        auto* f = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
        // The default 10 s time-out: the engine must not wait for it.
        WebRequest::Get(silent.Url("/never"), nullptr, [&](const WebResponse&) { ++calls; });
        f->StartCoroutine(f->Run(silent.Url("/never"), {}));
        ASSERT_TRUE(silent.Accept(2));  // both are in flight
        engine.RunFrames(2);
        EXPECT_EQ(WebWorker::Of(engine)->pending(), 2u);
        // One worker thread serves both requests.
        EXPECT_EQ(nettest::ThreadsNamed(WebWorker::kThreadName), 1);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nettest::ThreadsNamed(WebWorker::kThreadName), 0);
}

TEST(NetShutdown, ResultsPostedButNotYetDrainedAreDroppedWithTheEngine) {
    nettest::LoopbackServer server;
    int calls = 0;
    {
        Engine engine;
        WebRequest::Get(server.Url("/ok"), nullptr, [&](const WebResponse&) { ++calls; });
        // Waits for the worker without running a frame, so the finished result stays in the main
        // thread's queue.
        ASSERT_TRUE(WebWorker::Of(engine)->WaitIdle(30s));
        // Without this check, a result that was never posted would also leave calls at 0.
        EXPECT_FALSE(engine.mainThread().empty());
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
