#include "lmui/lm_transform.h"

LmMatrix LmMatrix::Translate(float x, float y) {
    LmMatrix m;
    m.Set(2, 0, x);
    m.Set(2, 1, y);
    return m;
}

void LmMatrix::Set(int row, int column, float value) {
    m_m[row][column] = value;
    m_dirty = true;
}

LmMatrix LmMatrix::operator*(const LmMatrix& other) const {
    LmMatrix result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) sum += m_m[r][k] * other.m_m[k][c];
            result.m_m[r][c] = sum;
        }
    result.m_dirty = true;
    return result;
}

LmMatrix::Kind LmMatrix::GetKind() const {
    if (!m_dirty) return m_kind;
    m_dirty = false;
    const auto& m = m_m;
    if (m[0][2] != 0 || m[1][2] != 0 || m[2][2] != 1) return m_kind = Kind::Project;
    if (m[0][1] != 0 || m[1][0] != 0) {
        const float dot = m[0][0] * m[1][0] + m[0][1] * m[1][1];
        return m_kind = dot == 0 ? Kind::Rotate : Kind::Shear;
    }
    if (m[0][0] != 1 || m[1][1] != 1) return m_kind = Kind::Scale;
    if (m[2][0] != 0 || m[2][1] != 0) return m_kind = Kind::Translate;
    return m_kind = Kind::None;
}

XFORM LmMatrix::ToXform() const { return XFORM{m_m[0][0], m_m[0][1], m_m[1][0], m_m[1][1], m_m[2][0], m_m[2][1]}; }
