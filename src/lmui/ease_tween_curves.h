// The easing curves: for each family the In, Out, InOut and OutIn forms, each a static
// Calc(t, b, c, d) from elapsed time t, begin b, change c and duration d (d > 0). Arithmetic is in
// T; sines, powers, square roots and arcsines are taken in double and rounded back to T.
#pragma once

#include <cmath>

namespace ease_tween {

namespace detail {
inline constexpr double kPi = 3.14159265358979323846;
template <typename T>
T Sin(T x) {
    return T(std::sin(double(x)));
}
template <typename T>
T Cos(T x) {
    return T(std::cos(double(x)));
}
template <typename T>
T Pow2(T x) {
    return T(std::pow(2.0, double(x)));
}
template <typename T>
T Sqrt(T x) {
    return T(std::sqrt(double(x)));
}

// The first half runs Out over half the change, the second In over the other half.
template <typename T, typename Out, typename In>
T OutIn(T t, T b, T c, T d) {
    if (t < d / 2) return Out::Calc(t * 2, b, c / 2, d);
    return In::Calc(t * 2 - d, b + c / 2, c / 2, d);
}
}  // namespace detail

#define EASE_TWEEN_OUT_IN(Family)                                                                              \
    template <typename T = float>                                                                              \
    struct OI##Family {                                                                                        \
        static T Calc(T t, T b, T c, T d) { return detail::OutIn<T, O##Family<T>, I##Family<T>>(t, b, c, d); } \
    }

template <typename T = float>
struct Linear {
    static T Calc(T t, T b, T c, T d) { return c * t / d + b; }
};

template <typename T = float>
struct IQuad {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return c * t * t + b;
    }
};
template <typename T = float>
struct OQuad {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return -c * t * (t - 2) + b;
    }
};
template <typename T = float>
struct IOQuad {
    static T Calc(T t, T b, T c, T d) {
        t /= d / 2;
        if (t < 1) return c / 2 * t * t + b;
        t -= 1;
        return -c / 2 * (t * (t - 2) - 1) + b;
    }
};
EASE_TWEEN_OUT_IN(Quad);

template <typename T = float>
struct ICubic {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return c * t * t * t + b;
    }
};
template <typename T = float>
struct OCubic {
    static T Calc(T t, T b, T c, T d) {
        t = t / d - 1;
        return c * (t * t * t + 1) + b;
    }
};
template <typename T = float>
struct IOCubic {
    static T Calc(T t, T b, T c, T d) {
        t /= d / 2;
        if (t < 1) return c / 2 * t * t * t + b;
        t -= 2;
        return c / 2 * (t * t * t + 2) + b;
    }
};
EASE_TWEEN_OUT_IN(Cubic);

template <typename T = float>
struct IQuart {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return c * t * t * t * t + b;
    }
};
template <typename T = float>
struct OQuart {
    static T Calc(T t, T b, T c, T d) {
        t = t / d - 1;
        return -c * (t * t * t * t - 1) + b;
    }
};
template <typename T = float>
struct IOQuart {
    static T Calc(T t, T b, T c, T d) {
        t /= d / 2;
        if (t < 1) return c / 2 * t * t * t * t + b;
        t -= 2;
        return -c / 2 * (t * t * t * t - 2) + b;
    }
};
EASE_TWEEN_OUT_IN(Quart);

template <typename T = float>
struct IQuint {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return c * t * t * t * t * t + b;
    }
};
template <typename T = float>
struct OQuint {
    static T Calc(T t, T b, T c, T d) {
        t = t / d - 1;
        return c * (t * t * t * t * t + 1) + b;
    }
};
template <typename T = float>
struct IOQuint {
    static T Calc(T t, T b, T c, T d) {
        t /= d / 2;
        if (t < 1) return c / 2 * t * t * t * t * t + b;
        t -= 2;
        return c / 2 * (t * t * t * t * t + 2) + b;
    }
};
EASE_TWEEN_OUT_IN(Quint);

template <typename T = float>
struct ISine {
    static T Calc(T t, T b, T c, T d) { return -c * detail::Cos<T>(t / d * T(detail::kPi / 2)) + c + b; }
};
template <typename T = float>
struct OSine {
    static T Calc(T t, T b, T c, T d) { return c * detail::Sin<T>(t / d * T(detail::kPi / 2)) + b; }
};
template <typename T = float>
struct IOSine {
    static T Calc(T t, T b, T c, T d) { return -c / 2 * (detail::Cos<T>(T(detail::kPi) * t / d) - 1) + b; }
};
EASE_TWEEN_OUT_IN(Sine);

// Expo is corrected so that it ends closer to its end values than the plain equations do.
template <typename T = float>
struct IExpo {
    static T Calc(T t, T b, T c, T d) {
        if (t == 0) return b;
        return c * detail::Pow2<T>(10 * (t / d - 1)) + b - c * T(0.001);
    }
};
template <typename T = float>
struct OExpo {
    static T Calc(T t, T b, T c, T d) {
        if (t == d) return b + c;
        return c * T(1.001) * (1 - detail::Pow2<T>(-10 * t / d)) + b;
    }
};
template <typename T = float>
struct IOExpo {
    static T Calc(T t, T b, T c, T d) {
        if (t == 0) return b;
        if (t == d) return b + c;
        t /= d / 2;
        if (t < 1) return c / 2 * detail::Pow2<T>(10 * (t - 1)) + b - c * T(0.0005);
        return c / 2 * T(1.0005) * (2 - detail::Pow2<T>(-10 * (t - 1))) + b;
    }
};
EASE_TWEEN_OUT_IN(Expo);

template <typename T = float>
struct ICirc {
    static T Calc(T t, T b, T c, T d) {
        t /= d;
        return -c * (detail::Sqrt<T>(1 - t * t) - 1) + b;
    }
};
template <typename T = float>
struct OCirc {
    static T Calc(T t, T b, T c, T d) {
        t = t / d - 1;
        return c * detail::Sqrt<T>(1 - t * t) + b;
    }
};
template <typename T = float>
struct IOCirc {
    static T Calc(T t, T b, T c, T d) {
        t /= d / 2;
        if (t < 1) return -c / 2 * (detail::Sqrt<T>(1 - t * t) - 1) + b;
        t -= 2;
        return c / 2 * (detail::Sqrt<T>(1 - t * t) + 1) + b;
    }
};
EASE_TWEEN_OUT_IN(Circ);

// Elastic with the default amplitude (the change) and period (0.3 d, 0.45 d for InOut).
template <typename T = float>
struct IElastic {
    static T Calc(T t, T b, T c, T d) {
        if (t == 0) return b;
        t /= d;
        if (t == 1) return b + c;
        const T p = d * T(0.3), s = p / 4;
        t -= 1;
        return -(c * detail::Pow2<T>(10 * t) * detail::Sin<T>((t * d - s) * T(2 * detail::kPi) / p)) + b;
    }
};
template <typename T = float>
struct OElastic {
    static T Calc(T t, T b, T c, T d) {
        if (t == 0) return b;
        t /= d;
        if (t == 1) return b + c;
        const T p = d * T(0.3), s = p / 4;
        return c * detail::Pow2<T>(-10 * t) * detail::Sin<T>((t * d - s) * T(2 * detail::kPi) / p) + c + b;
    }
};
template <typename T = float>
struct IOElastic {
    static T Calc(T t, T b, T c, T d) {
        if (t == 0) return b;
        t /= d / 2;
        if (t == 2) return b + c;
        const T p = d * T(0.3 * 1.5), s = p / 4;
        t -= 1;
        const T wave = detail::Sin<T>((t * d - s) * T(2 * detail::kPi) / p);
        if (t < 0) return T(-0.5) * (c * detail::Pow2<T>(10 * t) * wave) + b;
        return c * detail::Pow2<T>(-10 * t) * wave * T(0.5) + c + b;
    }
};
EASE_TWEEN_OUT_IN(Elastic);

template <typename T = float>
struct IBack {
    static T Calc(T t, T b, T c, T d) {
        const T s = T(1.70158);
        t /= d;
        return c * t * t * ((s + 1) * t - s) + b;
    }
};
template <typename T = float>
struct OBack {
    static T Calc(T t, T b, T c, T d) {
        const T s = T(1.70158);
        t = t / d - 1;
        return c * (t * t * ((s + 1) * t + s) + 1) + b;
    }
};
template <typename T = float>
struct IOBack {
    static T Calc(T t, T b, T c, T d) {
        const T s = T(1.70158) * T(1.525);
        t /= d / 2;
        if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
        t -= 2;
        return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
    }
};
EASE_TWEEN_OUT_IN(Back);

template <typename T = float>
struct OBounce {
    static T Calc(T t, T b, T c, T d) {
        T u = t / d;
        const T k = T(7.5625);
        if (u < T(1 / 2.75)) return c * (k * u * u) + b;
        if (u < T(2 / 2.75)) {
            u -= T(1.5 / 2.75);
            return c * (k * u * u + T(0.75)) + b;
        }
        if (u < T(2.5 / 2.75)) {
            u -= T(2.25 / 2.75);
            return c * (k * u * u + T(0.9375)) + b;
        }
        u -= T(2.625 / 2.75);
        return c * (k * u * u + T(0.984375)) + b;
    }
};
template <typename T = float>
struct IBounce {
    static T Calc(T t, T b, T c, T d) { return c - OBounce<T>::Calc(d - t, 0, c, d) + b; }
};
template <typename T = float>
struct IOBounce {
    static T Calc(T t, T b, T c, T d) {
        if (t < d / 2) return IBounce<T>::Calc(t * 2, 0, c, d) * T(0.5) + b;
        return OBounce<T>::Calc(t * 2 - d, 0, c, d) * T(0.5) + c * T(0.5) + b;
    }
};
EASE_TWEEN_OUT_IN(Bounce);

#undef EASE_TWEEN_OUT_IN

}  // namespace ease_tween
