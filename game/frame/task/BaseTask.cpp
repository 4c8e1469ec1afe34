/*
 * Keeps a task's state and serial id, and logs how it ended. The hooks only record the new state;
 * TaskGroup::StepTask acts on it in a later step, so an ended task stays listed until then. An
 * override that skips the base call leaves the state unchanged.
 */
#include "game/frame/task/BaseTask.h"

#include "framework/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Pavondel2
{

BaseTask::~BaseTask() = default;

void BaseTask::Clear()
{
    m_State = TaskState::Free;
}

void BaseTask::OnInit(int32_t serialId)
{
    m_SerialId = serialId;
    m_State = TaskState::Waiting;
}

void BaseTask::OnStart()
{
    m_State = TaskState::Running;
}

void BaseTask::OnUpdate(float, float) {}

void BaseTask::OnFailure()
{
    m_State = TaskState::Failed;
    framework::Log::Debug("{0}:[{1}] failure", TypeName(), m_SerialId);
}

void BaseTask::OnCompleted()
{
    m_State = TaskState::Completed;
    framework::Log::Debug("{0}:[{1}] completed", TypeName(), m_SerialId);
}

void BaseTask::OnCancel()
{
    m_State = TaskState::Canceled;
    framework::Log::Debug("{0}:[{1}] canceled", TypeName(), m_SerialId);
}

std::string BaseTask::TypeName() const
{
    // Inside a constructor or destructor of a base class this would give that class, not the
    // derived one.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keep the last component only: "Pavondel2::SwitchTraineeTask" -> "SwitchTraineeTask".
    // Template arguments may hold "::" too, so look only before the first '<'.
    const std::size_t angle = name.find('<');
    // For "Pavondel2::Foo<ns::Bar>" the '<' is at 14 and the search finds 9, so erasing 11
    // characters leaves "Foo<ns::Bar>".
    const std::size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colon != std::string::npos)
    {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace Pavondel2
