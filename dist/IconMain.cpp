// spindle-crash-icon: paints the game's icon and writes it as PNG files for the desktop's icon
// theme, DIR/NxN/apps/spindle-crash.png for each size asked (run by the build).

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dist/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: spindle-crash-icon DIR SIZE...\n");
        return 2;
    }
    stbi_flip_vertically_on_write(1);  // textures keep their bottom row first; a PNG starts at the top
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end || size < 8 || size > 1024) {
            std::fprintf(stderr, "spindle-crash-icon: %s: not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto texture = spindle::AppIcon::Draw(static_cast<int>(size));
        const std::string file = (dir / "spindle-crash.png").string();
        if (ec || !stbi_write_png(file.c_str(), texture->width(), texture->height(), 4,
                                  texture->pixels().data(), texture->width() * 4)) {
            std::fprintf(stderr, "spindle-crash-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
