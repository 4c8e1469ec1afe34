/*
 * Reads an area's side, entrance and queue limit from its template and keeps a plain count of
 * visitors bound for it. The queue calls here take nobody and do nothing, so a derived area has to
 * override them to hold a queue.
 */
#include "game/club/areas/QueueArea.h"

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"

namespace Pavondel2
{

void QueueArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // A missing key keeps the side set before. An unknown name does too, with a warning, while a
    // number other than 1 means left.
    if (const auto it = fields.find("position"); it != fields.end())
    {
        if (it->is_string())
        {
            const std::string side = it->get<std::string>();
            if (side == "Right")
            {
                Position = AreaPosition::Right;
            }
            else if (side == "Left")
            {
                Position = AreaPosition::Left;
            }
            else
            {
                framework::Log::Warning("Unknown area position '{0}' in '{1}'.", side, refs.TemplateName());
            }
        }
        else
        {
            Position = it->get<int>() == 1 ? AreaPosition::Right : AreaPosition::Left;
        }
    }
    // The present value serves as the default, so a template without the key keeps 6.
    m_MaxQueueLength = fields.value("maxQueueLength", m_MaxQueueLength);
    refs.Bind(fields, "entrance", Entrance);
}

bool QueueArea::Enqueue(Trainee* /*trainee*/)
{
    return false;
}

void QueueArea::Enqueue(Trainee* /*trainee*/, int /*index*/) {}

bool QueueArea::Dequeue(Trainee* /*trainee*/)
{
    return false;
}

engine::Vector3 QueueArea::GetEntrancePosition()
{
    if (Entrance != nullptr)
    {
        return Entrance->position();
    }
    return GetTransform()->position();
}

void QueueArea::StartAction(Trainee* /*trainee*/) {}

void QueueArea::StopAction(Trainee* /*trainee*/) {}

void QueueArea::MoveToArea()
{
    ++m_TotalTraineeCount;
}

// The count can drop below zero here; code reading it must not take it for a size.
void QueueArea::LeaveArea()
{
    --m_TotalTraineeCount;
}

int QueueArea::GetMaxTraineeCount()
{
    return m_MaxQueueLength;
}

void QueueArea::OnHide()
{
    BaseArea::OnHide();
    m_TotalTraineeCount = 0;
}

} // namespace Pavondel2
