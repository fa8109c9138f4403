#pragma once
// One button of a notice: what a click does and the button's label.
#include <functional>
#include <string>

struct ButtonContent {
    std::function<void()> action;
    std::string content;

    ButtonContent(std::function<void()> action_, std::string content_)
        : action(std::move(action_)), content(std::move(content_)) {}
};
