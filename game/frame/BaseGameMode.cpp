/*
 * Ties a mode's two framework event subscriptions to the time it is entered. OnEnter subscribes,
 * OnLeave unsubscribes, and the destructor does so for a mode dropped while still entered;
 * m_Entered keeps the pairs balanced. Events arrive through lambdas that call the virtual
 * handlers, which do nothing here.
 */
#include "game/frame/BaseGameMode.h"

#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

BaseGameMode::~BaseGameMode()
{
    // A mode dropped without OnLeave (a shutdown path) must not leave a dangling handler behind; one
    // dropped with the controller after the services shut down has none left to drop.
    if (m_Entered && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(framework::ShowEntitySuccessEventArgs::EventId(), this);
    }
}

void BaseGameMode::OnEnter(const std::any&)
{
    // Entering twice without leaving keeps the one pair of subscriptions, so a single OnLeave is
    // enough to remove it.
    if (!m_Entered)
    {
        // The lambda holds a raw this, so the subscription must be gone before the mode is. Its
        // virtual call reaches a derived override.
        GameEntry::Event->Subscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnOpenUIFormSuccess(sender, e); });
        GameEntry::Event->Subscribe(framework::ShowEntitySuccessEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnShowEntitySuccess(sender, e); });
    }
    m_Entered = true;
}

void BaseGameMode::OnUpdate(float, float) {}

void BaseGameMode::OnLeave(bool)
{
    // Leaving a mode that was not entered has nothing to unsubscribe.
    if (m_Entered)
    {
        GameEntry::Event->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(framework::ShowEntitySuccessEventArgs::EventId(), this);
    }
    m_Entered = false;
}

void BaseGameMode::OnShowEntitySuccess(const void*, const framework::GameEventArgs&) {}

void BaseGameMode::OnOpenUIFormSuccess(const void*, const framework::GameEventArgs&) {}

} // namespace Pavondel2
