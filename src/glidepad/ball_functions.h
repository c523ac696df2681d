// Small functions that the ball and its neighbours share: the number text of the wave animation's
// path, the numbering of ball styles and the test for the default skin name.
#pragma once

#include <string>

namespace rz {

// The decimal digits of `value`, with a leading "-" when it is negative; 0 gives "0".
[[nodiscard]] std::wstring IntToDecimalText(int value);

// `value` in tenths, truncated toward zero, followed by one blank: 12.34 gives "12.3 ", -1.25
// gives "-1.2 ", 0.5 gives "0.5 ", -0.5 gives "-.5 " and anything below a tenth "0 ". A value
// beyond the range of the tenths' integer is held at its end.
[[nodiscard]] std::wstring FormatTenths(float value);

// The path text of one wave step: "S" and the four coordinates in tenths, each followed by a
// blank. The page's script asks for it many times a frame, so it avoids printf.
[[nodiscard]] std::wstring FastWaveFormat(float x1, float y1, float x2, float y2);

// The number of a ball style, 15 for a name it does not know. "default" first stands for the
// style of the ball-show option: 3 the net ball, 16 the weather ball, 17 the single ball.
[[nodiscard]] int BallStyleNameToId(const std::wstring& styleName, int ballShowOption);
// The same with the stored ball-show option.
[[nodiscard]] int BallStyleNameToId(const std::wstring& styleName);

// True for the name "default" only, as the skins store it.
[[nodiscard]] bool IsDefaultSkinName(const std::wstring& skinName);
[[nodiscard]] std::wstring MakeDefaultNameA();

}  // namespace rz
