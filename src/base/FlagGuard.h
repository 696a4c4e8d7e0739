#pragma once

namespace orv {

// Sets a flag for the lifetime of the guard and gives it back the value it found on every way
// out, so that a walk inside another walk (a print of the page while the headers index fills,
// say) leaves the outer one's flag set.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_before; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    const bool m_before;
};

} // namespace orv
