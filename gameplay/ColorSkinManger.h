#pragma once
// A level palette: seven colours that dress one round. col1/col2 are the background gradient (top,
// bottom), col3 the deadly wall parts, col4 the ball (and, lightened, the finish ring), col5/col6 the
// top and bottom floors (floors between blend by height); col7 is spare.

#include "platform/math/Color.h"

namespace spindle {

struct ColorSkinManger {
    engine::Color col1;
    engine::Color col2;
    engine::Color col3;
    engine::Color col4;
    engine::Color col5;
    engine::Color col6;
    engine::Color col7;
};

}  // namespace spindle
