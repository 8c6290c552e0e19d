/*
 * Moves the toast's top edge four pixels per tick, down while Tag is 0 and up while Tag is 1.
 */
#include "delivery/UNotifySlide.h"

TNotifySlide::TNotifySlide(int& ATag, int AHeight) : FTag(ATag), FHeight(AHeight), FTop(-AHeight) {}

TNotifySlide::TStep TNotifySlide::Tick() {
    switch (FTag) {
    case 0:
        if (FTop > RestBelow) return TStep::Arrived;
        FTop += StepPixels;
        return TStep::Moved;
    case 1:
        // The strip closes only once its bottom edge has reached or passed the monitor's top.
        if (FTop + FHeight <= 0) {
            FTag = 2;
            return TStep::Closed;
        }
        FTop -= StepPixels;
        return TStep::Moved;
    default:
        return TStep::Idle;
    }
}
