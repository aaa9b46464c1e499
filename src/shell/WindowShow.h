#pragma once

namespace vantor {

// How a window is shown, by the number the "Window Show" (main window) and "Maximized"
// (document frames) settings keep.
enum class WindowShow : int {
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
    AsItIs = 5,             // shown in its present size: the default of "Window Show"
    MinimizedOther = 6,     // minimised, another window active
    MinimizedInactive = 7,  // minimised without becoming active
};

// The states that show a window minimised.
constexpr bool isMinimizedShow(WindowShow show) {
    return show == WindowShow::Minimized || show == WindowShow::MinimizedOther ||
           show == WindowShow::MinimizedInactive;
}

// The state kept for a window as it is now.
constexpr WindowShow windowShowOf(bool maximized, bool minimized) {
    if (maximized) return WindowShow::Maximized;
    if (minimized) return WindowShow::Minimized;
    return WindowShow::Normal;
}

}  // namespace vantor
