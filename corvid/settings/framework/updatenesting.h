// The depth of nested begin/end updates of a view: only the outermost begin
// and the end that matches it reach the view; an end without a begin is
// ignored.
#pragma once

class UpdateNesting {
public:
    // True when this begin opens the outermost update.
    bool begin() { return m_depth++ == 0; }
    // True when this end closes the outermost update.
    bool end() {
        if (m_depth <= 0)
            return false;
        return --m_depth == 0;
    }
    bool active() const { return m_depth > 0; }

private:
    int m_depth = 0;
};
