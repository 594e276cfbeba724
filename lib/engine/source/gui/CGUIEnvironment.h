#pragma once
// The engine's GUI environment. The game draws its menus with Flash movies
// and adds no GUI elements, so the environment holds none: it keeps the
// user's receiver and takes no events.

#include "gui/IGUIEnvironment.h"

namespace engine {
namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
class IOSOperator;

namespace gui {

class CGUIEnvironment : public IGUIEnvironment
{
public:
    // Keeps none of its arguments: there are no elements to give them to.
    CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* osOperator);

    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override { m_userReceiver = receiver; }
    IEventReceiver* getUserEventReceiver() const override { return m_userReceiver; }
    void drawAll() override { }

private:
    IEventReceiver* m_userReceiver = nullptr;
};

} // namespace gui
} // namespace engine
