#include "lmui/lm_ease_factory.h"

#include "lmui/ease_tween_curves.h"

#include <iterator>

namespace {
using Make = std::unique_ptr<ease_tween::IAnimateData> (*)();

template <template <typename> class Curve>
std::unique_ptr<ease_tween::IAnimateData> MakeOf() {
    return std::make_unique<ease_tween::KEaseTweenSimpleAnimateData<Curve<float>>>();
}

#define EASE_FAMILY(F) \
    &MakeOf<ease_tween::I##F>, &MakeOf<ease_tween::O##F>, &MakeOf<ease_tween::IO##F>, &MakeOf<ease_tween::OI##F>

// The layouts' numbering.
const Make kCurves[] = {
    &MakeOf<ease_tween::Linear>, EASE_FAMILY(Quad), EASE_FAMILY(Cubic),  EASE_FAMILY(Quart),
    EASE_FAMILY(Quint),          EASE_FAMILY(Sine), EASE_FAMILY(Expo),   EASE_FAMILY(Circ),
    EASE_FAMILY(Elastic),        EASE_FAMILY(Back), EASE_FAMILY(Bounce),
};

#undef EASE_FAMILY

static_assert(std::size(kCurves) == 41);
}  // namespace

std::unique_ptr<ease_tween::IAnimateData> LmEaseFactory(int index) {
    if (index < 0 || index >= int(std::size(kCurves))) index = 0;
    return kCurves[index]();
}
