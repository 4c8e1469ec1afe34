#pragma once

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest
{

// A world of its own with no input, and shorthands for building UI trees.
class UiTest : public ::testing::Test
{
protected:
    UiTest()
    {
        engine::World::SetCurrent(&m_World);
        engine::Input::Reset();
    }
    ~UiTest() override
    {
        engine::Input::Reset();
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }

    // A root canvas covering the reference screen.
    engine::SceneObject* MakeCanvas(const std::string& name, int32_t sortingOrder = 0,
                                    engine::Transform* parent = nullptr, bool overrideSorting = false)
    {
        engine::SceneObject* object = m_World.CreateObject(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        canvas->SetOverrideSorting(overrideSorting);
        return object;
    }

    // A point-anchored rectangle: the pivot at position from the parent's centre.
    engine::RectTransform* MakeRect(const std::string& name, engine::SceneObject* parent,
                                    engine::Vector2 position, engine::Vector2 size)
    {
        engine::SceneObject* object = m_World.CreateObject(name, parent->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // A rectangle with an image that catches pointers.
    engine::SceneObject* MakeImage(const std::string& name, engine::SceneObject* parent,
                                   engine::Vector2 position, engine::Vector2 size)
    {
        engine::RectTransform* rect = MakeRect(name, parent, position, size);
        rect->GetSceneObject()->AddComponent<engine::Image>();
        return rect->GetSceneObject();
    }

    // One frame as the application runs it, with this frame's input already written.
    void Frame()
    {
        m_World.RunUpdate();
        m_World.RunLateUpdate();
        engine::Input::Writer().EndFrame();
        m_World.FlushDestroyed();
    }

    void TouchFrame(engine::TouchPhase phase, engine::Vector2 position, int32_t finger = 0)
    {
        engine::Input::Writer().AddTouch(engine::Touch{finger, position, {}, phase});
        Frame();
    }

    // Down at from, moved in steps, up at to.
    void TouchDrag(engine::Vector2 from, engine::Vector2 to, int32_t steps = 4)
    {
        TouchFrame(engine::TouchPhase::Began, from);
        for (int32_t i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            TouchFrame(engine::TouchPhase::Moved, from + (to - from) * t);
        }
        TouchFrame(engine::TouchPhase::Ended, to);
    }

    void Tap(engine::Vector2 position)
    {
        TouchFrame(engine::TouchPhase::Began, position);
        TouchFrame(engine::TouchPhase::Ended, position);
    }

    engine::World m_World;
};

} // namespace uitest
