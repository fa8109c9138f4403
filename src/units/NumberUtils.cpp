#include "units/NumberUtils.h"

namespace {

// `magnitude` in units of 10^-decimals of `unit`, rounded half away from zero, as text with the
// fraction's trailing zeros dropped.
std::string Scaled(std::uint64_t magnitude, std::uint64_t unit, int decimals) {
    std::uint64_t step = unit;
    for (int i = 0; i < decimals; ++i) step /= 10;
    const std::uint64_t units = magnitude / step + (magnitude % step >= step - step / 2 ? 1 : 0);
    std::uint64_t pow10 = 1;
    for (int i = 0; i < decimals; ++i) pow10 *= 10;
    std::string text = std::to_string(units / pow10);
    std::uint64_t fraction = units % pow10;
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0 && fraction != 0) {
        fraction /= 10;
        --digits;
    }
    if (fraction != 0) {
        std::string part = std::to_string(fraction);
        text += '.' + std::string(static_cast<size_t>(digits) - part.size(), '0') + part;
    }
    return text;
}

}  // namespace

std::string NumberUtils::ToKMB(std::int64_t num) {
    const bool negative = num < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    std::string text;
    if (magnitude <= 99'999)
        text = std::to_string(magnitude);
    else if (magnitude <= 999'999)
        text = Scaled(magnitude, 1'000, 1) + "K";
    else if (magnitude <= 999'999'999)
        text = Scaled(magnitude, 1'000'000, 2) + "M";
    else
        text = Scaled(magnitude, 1'000'000'000, 3) + "B";
    return negative ? "-" + text : text;
}

std::int64_t NumberUtils::Rounding(std::int64_t num) {
    if (num >= -9'999 && num <= 9'999) return num;
    const std::uint64_t magnitude =
        num < 0 ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    const std::int64_t step = magnitude <= 99'999 ? 10'000 : magnitude <= 999'999 ? 100'000 : 1'000'000;
    // Up toward positive infinity: whole steps, plus one for a positive remainder.
    std::int64_t q = num / step;
    if (num % step > 0) ++q;
    return q * step;
}
