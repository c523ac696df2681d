// A bag as readable lines: one "  name = value" a line, texts in double quotes.
#pragma once

#include "suite/pellix.h"

#include <string>

[[nodiscard]] std::wstring ListBag(pellix::IParamBag* bag);
