#pragma once
// The native layer's messages to script components, as an Android plug-in sends them: addressed by
// an object's name and an operation's name, carrying one string. Sent from any thread, a message is
// handed to the main thread and delivered in the frame loop's sequence step to the components of
// the first active object of that name that receive native messages. A message nobody takes is
// reported with a warning, as the engine's dispatch would.

#include <string>

namespace engine {

class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    // Runs the named operation with the message's text; false when this receiver has none by that
    // name.
    virtual bool ReceiveNativeMessage(const std::string& method, const std::string& text) = 0;
};

class NativeMessages {
public:
    static void Send(std::string object, std::string method, std::string text);
    // Delivers at once (main thread); returns whether a receiver took the message.
    static bool Deliver(const std::string& object, const std::string& method, const std::string& text);
};

}  // namespace engine
