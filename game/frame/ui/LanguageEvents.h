#pragma once

#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// A language line of the settings form was tapped.
class LanguageItemArgs : public framework::GameEventArgsOf<LanguageItemArgs>
{
public:
    int Index = 0;

    void Clear() override {}
};

// The language has changed (fired by the settings form after the change).
class LanguageChangedArgs : public framework::GameEventArgsOf<LanguageChangedArgs>
{
public:
    void Clear() override {}
};

} // namespace Pavondel2
