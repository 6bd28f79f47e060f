// The script reader: any text is either a script of known commands whose arguments passed their
// checks (times and frame counts within a run's maximum) or one error line naming the line.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/app/AppOptions.h"
#include "platform/app/DeviceCommands.h"
#include "platform/app/InputCommands.h"
#include "platform/app/ScriptCommands.h"
#include "platform/core/OutsideValue.h"
#include "platform/core/TextEscape.h"

namespace {

// The table is built on the first call and then shared by later inputs; handing it out as const
// keeps one input from registering commands that another would see.
const engine::ScriptCommands& Commands() {
    static const engine::ScriptCommands commands = [] {
        engine::ScriptCommands c;
        engine::RegisterCoreCommands(c);
        engine::RegisterDeviceCommands(c);
        engine::RegisterInputCommands(c);
        return c;
    }();
    return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // The name given here is the one the error must begin with below, so the two have to change
    // together.
    auto script = Commands().Parse(text, "fuzz.txt", error);
    if (!script) {
        // rfind from position 0 tests only the start: "fuzz.txt:3: ..." passes, and the same name
        // further along does not.
        fuzzsupport::Check(error.rfind("fuzz.txt:", 0) == 0, "an error that names no line");
        // The one-line rule is tested on the escaped form, so a line feed in the raw error is not
        // itself a failure.
        const std::string shown = engine::TextEscape::Escape(error);
        fuzzsupport::Check(shown.find('\n') == std::string::npos, "an error of several lines");
        return 0;
    }
    for (const engine::ScriptLine& line : *script) {
        fuzzsupport::Check(Commands().Has(line.command), "an unknown command was taken");
        if (line.command == "wait" || line.command == "hold") {
            // The argument is read again from its text. at(0) throws if the parser let the command
            // through without one, which also stops the run, and v is tested before it is
            // dereferenced.
            const auto v = engine::OutsideValue::ParseReal(line.args.at(0));
            fuzzsupport::Check(v && *v >= 0 && *v <= engine::kMaxScriptSeconds, "a wait beyond a run");
        }
        if (line.command == "frames") {
            // Frame counts are read as whole numbers, so an argument that ParseInt refuses fails
            // here too.
            const auto v = engine::OutsideValue::ParseInt(line.args.at(0));
            fuzzsupport::Check(v && *v >= 0 && *v <= engine::kMaxFrames, "frames beyond a run");
        }
    }
    return 0;
}
