#pragma once

#include <any>
#include <string>
#include <string_view>

namespace engine {

class EventDispatcher;

/// An event sent through an `EventDispatcher`. Dispatch sets `target` (where it was sent) and
/// `currentTarget` (whose listeners run now). A bubbling event sent to a display object then
/// visits its parents up to the root unless a listener stops propagation.
class Event {
public:
    // Standard event types.
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";

    explicit Event(std::string_view type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return _type; }
    [[nodiscard]] bool bubbles() const { return _bubbles; }
    /// The object the event was dispatched to; null before dispatch, and null again once a
    /// listener destroyed it.
    [[nodiscard]] EventDispatcher* target() const { return _target; }
    /// The object whose listeners are running.
    [[nodiscard]] EventDispatcher* currentTarget() const { return _currentTarget; }
    /// Free payload; read with `std::any_cast`.
    [[nodiscard]] const std::any& data() const { return _data; }

    /// No further objects receive the event; the current object's other listeners still run.
    void stopPropagation() { _stopsPropagation = true; }
    /// No further listener at all receives the event.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    [[nodiscard]] bool stopsPropagation() const { return _stopsPropagation; }
    [[nodiscard]] bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

    /// Cancels the sender's default action (e.g. the back key leaving the application).
    void preventDefault() { _defaultPrevented = true; }
    [[nodiscard]] bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
    bool _defaultPrevented = false;
};

/// "keyDown" / "keyUp" with a key code; the application sends the device back key this way.
class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";
    /// Key code of the device back key (the Escape key on the desktop).
    static constexpr int BACK = 0x01000016;

    KeyboardEvent(std::string_view type, int keyCode) : Event(type, false), _keyCode(keyCode) {}
    [[nodiscard]] int keyCode() const { return _keyCode; }

private:
    int _keyCode;
};

/// "enterFrame": sent once per frame to every display object on the stage that listens,
/// visible or not, before the juggler advances.
class EnterFrameEvent : public Event {
public:
    /// @param passedTime seconds since the previous frame.
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME, false), _passedTime(passedTime) {}
    [[nodiscard]] double passedTime() const { return _passedTime; }

private:
    double _passedTime;
};

}  // namespace engine
