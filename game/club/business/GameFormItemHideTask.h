#pragma once

#include "game/frame/task/BaseTask.h"

#include <string>

namespace engine
{
class SceneObject;
}

namespace Pavondel2
{

class GameForm;

// Takes a rotating offer button off the main screen once it has stayed its time. A cancelled task
// hides nothing.
class GameFormItemHideTask final : public BaseTask
{
public:
    GameForm* Form = nullptr;
    engine::SceneObject* Handle = nullptr;
    float Duration = 0.0f;

    float Elapsed() const { return m_Current; }

    void OnStart() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnCompleted() override;
    void Clear() override;
    std::string ToString() const;

private:
    float m_Current = 0.0f;
};

} // namespace Pavondel2
