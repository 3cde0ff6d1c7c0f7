#pragma once

namespace Orbek::Strondel {

// Which side of a bar grows with its value.
enum class FillDirection : int {
    Horizontal = 0,  // the width
    Vertical = 1,    // the height
};

}  // namespace Orbek::Strondel
