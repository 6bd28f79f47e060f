// spindle-crash: the game's executable. The engine layer runs the application; the game adds its
// scenes and tools through InstallGame.

#include "platform/app/App.h"
#include "scenes/InstallGame.h"

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, spindle::InstallGame);
}
