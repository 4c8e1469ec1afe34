#pragma once

namespace framework
{

// What the game attaches to each UI group's object: told the group's depth whenever it is set, so
// it can place the group's canvas. The UI service makes one per group through its helper factory.
class IUIGroupHelper
{
public:
    virtual ~IUIGroupHelper() = default;
    virtual void SetDepth(int depth) = 0;
};

} // namespace framework
