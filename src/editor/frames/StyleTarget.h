#pragma once
// TStyleTarget: what a properties frame changes. The frame reads the style as a value
// of its tool's style type and hands a new value back with the gesture it came from;
// the target (the editor's view, for its selection) applies it, keeps the tool's
// defaults and records the change for undo. Changes of one gesture may be taken as
// one step.

#include <any>
#include <cstdint>

// A serial number for one gesture of the user in a frame (a slider dragged, a key
// held, one pick); 0 stands for none (never merged).
using TGesture = std::uint64_t;

class TStyleTarget {
public:
    virtual ~TStyleTarget() = default;
    // The style of the object the frame shows.
    virtual std::any Style() const = 0;
    // Sets style on the object as one change of gesture.
    virtual void SetStyle(const std::any& style, TGesture gesture) = 0;
    // "Apply To All": the object's style to every object of its class.
    virtual void ApplyToAll() = 0;
};
