#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// A cell of the desk list was bound to list position Index and asks for its desk; the sender is
// the cell. The reception upgrade form answers.
class ReceptionDataSourceEventArgs : public framework::GameEventArgsOf<ReceptionDataSourceEventArgs>
{
public:
    static ReceptionDataSourceEventArgs* Fill(int index)
    {
        auto* e = framework::ReferencePool::Acquire<ReceptionDataSourceEventArgs>();
        e->Index = index;
        return e;
    }

    int Index = 0;

    // The next Fill sets Index again.
    void Clear() override {}
};

} // namespace Pavondel2
