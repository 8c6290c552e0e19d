#pragma once
// The toast's slide, stepped by its 10 ms timer: the top edge against the monitor's
// top and the state kept in the form's Tag (0 coming in or resting, 1 leaving,
// 2 gone). Pure state, so that the steps can be checked without waiting.

class TNotifySlide {
public:
    enum class TStep {
        Moved,   // Top changed by one step
        Arrived, // at rest: the form pauses, runs its callback and sets Tag 1
        Closed,  // fully above the edge: Tag is now 2, the form closes
        Idle     // already closed
    };

    static constexpr int StepPixels = 4;
    static constexpr int RestBelow = 5; // slide-in ends once Top exceeds this

    // Starts just above the edge (Top = -AHeight). ATag must outlive the slide.
    TNotifySlide(int& ATag, int AHeight);

    int Top() const { return FTop; }
    int Height() const { return FHeight; }

    TStep Tick();

private:
    int& FTag;
    int FHeight;
    int FTop;
};
