// The 2-D transform of animated controls: a row-major 3 x 3 matrix with a lazily computed kind.
#pragma once

#include "common/win.h"

#include <cstdint>

class LmMatrix {
public:
    enum class Kind { None, Translate, Scale, Rotate, Shear, Project };

    LmMatrix() = default;
    static LmMatrix Translate(float x, float y);

    [[nodiscard]] LmMatrix operator*(const LmMatrix& other) const;
    [[nodiscard]] Kind GetKind() const;
    [[nodiscard]] bool IsIdentity() const { return GetKind() == Kind::None; }
    [[nodiscard]] XFORM ToXform() const;
    void Set(int row, int column, float value);
    [[nodiscard]] float Get(int row, int column) const { return m_m[row][column]; }

private:
    float m_m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mutable Kind m_kind = Kind::None;
    mutable bool m_dirty = false;
};

// What a running animation writes and painting applies.
struct LmTransformRecord {
    LmMatrix matrix;
    uint8_t opacity = 255;
};
