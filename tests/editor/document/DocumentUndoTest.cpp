// The shot document's operations through the commands of its history, without any
// view: each change is made as the editor makes it, then undone and redone, and the
// whole document is compared each time.
#include "editor/TestTools.h"

#include "editor/document/EditorUndo.h"
#include "editor/document/ShotDocument.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/text/UToolText.h"

#include <functional>

#include <gtest/gtest.h>

namespace {
// What the user sees of a document.
struct TObjectState {
    // Compared by pointer, so an undone delete must put back the very same object; a new copy
    // would make the states unequal.
    const TCustomLayer* Object;
    TFloatRect Location;
    std::vector<TFloatPoint> Points;
    int Number;
    // Filled only for text objects; every other object gets an empty string.
    QString Words;
    bool Visible;
    bool operator==(const TObjectState&) const = default;
};

struct TDocumentState {
    std::vector<TObjectState> Objects; // in z-order
    TRect Canvas;
    std::optional<TRect> Crop;
    TColor Background;
    // Read from the document's configuration, so a command that changes the colour but leaves the
    // stored default behind on undo fails the comparison.
    TColor KeptBackground; // the editor's default in the record
    bool CursorVisible;
    TRect Capture;
    TRect Shot;
    bool operator==(const TDocumentState&) const = default;
};

// Lets gtest print a state when a comparison fails; it shows only the canvas, both colours and
// each object's top-left and number, so a difference elsewhere shows just as a failed comparison.
std::ostream& operator<<(std::ostream& os, const TDocumentState& s) {
    os << "canvas " << s.Canvas.Left << ',' << s.Canvas.Top << ',' << s.Canvas.Right << ','
       << s.Canvas.Bottom << " colour " << s.Background << '/' << s.KeptBackground << " objects";
    for (const TObjectState& o : s.Objects)
        os << " [" << o.Location.Left << ',' << o.Location.Top << " #" << o.Number << ']';
    return os;
}

// Walks the layers bottom to top and keeps only those that cast to TToolBase, so layers of other
// kinds never enter the comparison.
TDocumentState StateOf(TShotDocument& doc) {
    TDocumentState s{{},
                     doc.CanvasRect(),
                     doc.Crop(),
                     doc.BackgroundColor(),
                     doc.Config().EditorBackgroundColor,
                     doc.CursorVisible(),
                     doc.CaptureRect(),
                     doc.Shot().BoundsRect()};
    for (int i = 0; i < doc.Layers().Count(); ++i) {
        auto* o = dynamic_cast<TToolBase*>(doc.Layers().Items(i));
        if (!o) continue;
        const auto* text = dynamic_cast<TToolText*>(o);
        s.Objects.push_back({o, o->Location(), o->FPoints, o->SequenceNumber(),
                             text ? text->FTextData : QString(), o->Visible()});
    }
    return s;
}

class DocumentUndo : public ::testing::Test {
public: // for the table's changes
    // Builds a 400 by 300 screen with a capture of 200 by 100 at (100, 50), then a blurred area,
    // three markers, a box, an arrow and a text, so every command in the table has something to
    // act on.
    DocumentUndo() {
        Screen.SetSize(400, 300);
        Screen.Clear(0xFF336699);
        Source = {&Screen, &Capture, &Shot};
        Doc.LoadShot(Screen, Capture, Shot);
        Doc.SetCursorVisible(true);
        Doc.CursorObj()->SetLocation({10, 10, 42, 42});
        Blur = Add(TToolKind::tkBlur, {20, 20, 60, 60});
        for (int i = 0; i < 3; ++i) {
            Marker[i] = Add(TToolKind::tkSequence, {100.0 + 20 * i, 10, 116.0 + 20 * i, 26});
            // Each marker is added before it is numbered, so the three get 1, 2 and 3 in turn.
            Marker[i]->SetSequenceNumber(Doc.NextSequenceNumber());
        }
        Box = Add(TToolKind::tkShape, {50, 50, 90, 80});
        Arrow = Add(TToolKind::tkArrow, {});
        Arrow->FPoints = {{10, 10}, {50, 50}};
        // The arrow's location is derived from its points, so it must be recalculated after
        // FPoints changes.
        Arrow->CalculateLocation();
        Text = Doc.AddObject<TToolText>();
        Text->SetLocation({0, 0, 80, 40});
        Text->SetText(QStringLiteral("before"));
        Doc.CursorObj()->BringToFront(); // where the last add gesture left it
        // Every change tells the view what to repaint.
        Doc.Layers().OnChange = [this](const std::optional<TRect>&) { ++Notices; };
        for (auto signal : {&TShotDocument::Repaint, &TShotDocument::CanvasChanged})
            QObject::connect(&Doc, signal, [this] { ++Notices; });
    }
    TTestTool* Add(TToolKind kind, const TFloatRect& r) {
        auto* t = Doc.AddObject<TTestTool>(Config, kind);
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }

    static TConfiguration Defaults() {
        TConfiguration c;
        SetGeneralDefaults(c);
        SetEditorDefaults(c);
        c.Enhance = {}; // the shot as captured, no margins
        return c;
    }

    TConfiguration Config = Defaults();
    Bitmap32 Screen, Shot;
    // Screen, Capture and Shot are declared before Source and Doc, which the constructor points at
    // them.
    TRect Capture{100, 50, 300, 150};
    TShotSource Source;
    // Declared after Config, which it is given, so the configuration is built first.
    TShotDocument Doc{Config};
    TTestTool* Blur;
    TTestTool* Marker[3];
    TTestTool* Box;
    TTestTool* Arrow;
    TToolText* Text;
    int Notices = 0;
};
} // namespace

TEST_F(DocumentUndo, EveryChangeUndoesAndRedoesTheWholeDocument) {
    using TChange = std::function<void(DocumentUndo&)>;
    using TCheck = std::function<void(DocumentUndo&, const TDocumentState& before)>;
    const struct {
        const char* Name;
        // QUndoStack::push calls redo, so each command's first redo must leave the document
        // exactly as the change already made it.
        TChange Change; // made, then pushed, as the editor does
        TCheck After;
    } cases[] = {
        {"add",
         [](DocumentUndo& f) {
             const TToolDescriptor& shape = *FindTool(int(TToolKind::tkShape));
             // Placed from x = -30, left of the 200 by 100 shot, so the canvas must widen to (-30,
             // 0, 200, 100).
             TToolBase* o = f.Doc.PlaceObject(shape, {-30, 10, 10, 40},
                                              shape.DefaultStyle(f.Config, nullptr));
             f.Doc.History().push(new TAddObjectCommand(f.Doc, o));
         },
         [](DocumentUndo& f, const TDocumentState& before) {
             EXPECT_EQ(StateOf(f.Doc).Objects.size(), before.Objects.size() + 1);
             EXPECT_EQ(f.Doc.CanvasRect(), (TRect{-30, 0, 200, 100})); // grown to it
         }},
        {"delete a marker",
         [](DocumentUndo& f) {
             // Deleting the middle marker, numbered 2, moves marker 3 down to 2 and leaves 3 as
             // the next number.
             f.Doc.History().push(new TDeleteObjectCommand(f.Doc, f.Marker[1]));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             EXPECT_EQ(f.Marker[1]->LayerCollection(), nullptr);
             EXPECT_EQ(f.Marker[0]->SequenceNumber(), 1);
             EXPECT_EQ(f.Marker[2]->SequenceNumber(), 2); // closed the gap
             EXPECT_EQ(f.Doc.NextSequenceNumber(), 3);
         }},
        {"delete the box",
         [](DocumentUndo& f) { f.Doc.History().push(new TDeleteObjectCommand(f.Doc, f.Box)); },
         [](DocumentUndo& f, const TDocumentState&) {
             EXPECT_EQ(f.Box->LayerCollection(), nullptr);
             // The box is not a marker, so the numbers stay 1 to 3 with 4 next.
             EXPECT_EQ(f.Doc.NextSequenceNumber(), 4);
         }},
        {"move an arrow's points",
         [](DocumentUndo& f) {
             TToolBase* arrow = f.Arrow;
             // The geometry before is captured first and the geometry after is read back from the
             // object, so the command holds exactly what SetGeometry produced.
             const TObjectGeometry before{arrow->Location(), arrow->FPoints};
             f.Doc.SetGeometry(arrow, {}, {{10, 10}, {250, 50}});
             f.Doc.History().push(
                 new TGeometryCommand(f.Doc, arrow, before, {arrow->Location(), arrow->FPoints}));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             // The end point at x = 250 plus the 6-pixel point margin gives 256.
             EXPECT_EQ(f.Doc.CanvasRect().Right, 256); // the point and its margin
         }},
        {"resize the box",
         [](DocumentUndo& f) {
             const TObjectGeometry before{f.Box->Location(), {}};
             f.Doc.SetGeometry(f.Box, {150, 60, 230, 120}, {});
             f.Doc.History().push(
                 new TGeometryCommand(f.Doc, f.Box, before, {f.Box->Location(), {}}));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             // The new location is 80 wide, from 150 to 230, and the bitmap must match it; the
             // canvas grows to the box's bottom-right corner.
             EXPECT_EQ(f.Box->Bitmap().Width(), 80); // rendered at its new size
             EXPECT_EQ(f.Doc.CanvasRect(), (TRect{0, 0, 230, 120}));
         }},
        {"edit a text",
         [](DocumentUndo& f) {
             f.Doc.SetContent(f.Text, QStringLiteral("after"));
             // The new text is already in the object, so the command is given only the old one.
             f.Doc.History().push(new TTextCommand(f.Doc, f.Text, QStringLiteral("before")));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             EXPECT_EQ(f.Text->FTextData, QStringLiteral("after"));
         }},
        {"send the box to the back",
         [](DocumentUndo& f) {
             // The index is read before and after Arrange so that the command holds both
             // positions.
             const int before = f.Box->Index();
             f.Doc.Arrange(f.Box, TArrangeCommand::acBackground);
             f.Doc.History().push(new TArrangeObjectCommand(f.Doc, f.Box, before, f.Box->Index()));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             // Sending to the back stops just above the blurred area rather than at index 0.
             EXPECT_EQ(f.Box->Index(), f.Blur->Index() + 1); // above the blurred area
         }},
        {"background colour",
         [](DocumentUndo& f) {
             const TColor before = f.Doc.BackgroundColor();
             f.Doc.SetBackgroundColor(0x00123456);
             f.Doc.History().push(new TBackgroundColorCommand(f.Doc, before, 0x00123456));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             // The colour also becomes the configuration's default, and undo must restore that
             // too, since it is part of the compared state.
             EXPECT_EQ(f.Config.EditorBackgroundColor, 0x00123456u); // the next default
         }},
        {"hide the cursor",
         [](DocumentUndo& f) {
             f.Doc.SetCursorVisible(false);
             // The command is given only the new visibility.
             f.Doc.History().push(new TCursorVisibleCommand(f.Doc, false));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             EXPECT_FALSE(f.Doc.CursorObj()->Visible());
         }},
        {"capture area",
         [](DocumentUndo& f) {
             const TRect before = f.Capture, after{90, 45, 300, 150};
             // The new capture starts 10 left of and 5 above the old one, passed as the offsets
             // -10 and -5.
             f.Doc.SetCaptureArea(f.Source, after, -10, -5);
             f.Doc.History().push(new TCaptureAreaCommand(f.Doc, f.Source, before, after));
         },
         [](DocumentUndo& f, const TDocumentState&) {
             // The shot becomes 210 by 105, and objects shift by (10, 5), so the box, once at (50,
             // 50), stays over the same screen pixels.
             EXPECT_EQ(f.Doc.Shot().BoundsRect(), (TRect{0, 0, 210, 105}));
             EXPECT_EQ(f.Box->Location(), (TFloatRect{60, 55, 100, 85})); // over the same pixels
         }},
        {"crop",
         [](DocumentUndo& f) {
             const std::optional<TRect> before = f.Doc.Crop();
             // Taken against the canvas (0, 0, 200, 100): 40.4 rounds to 40, 90.6 to 91, and the
             // right edge 500 is clamped to 200.
             const TRect crop = CropRect(f.Doc.CanvasRect(), {40.4, 30, 500, 90.6});
             f.Doc.SetCrop(crop);
             f.Doc.History().push(new TCropCommand(f.Doc, before, crop));
         },
         [](DocumentUndo& f, const TDocumentState& before) {
             EXPECT_EQ(f.Doc.CanvasRect(), (TRect{40, 30, 200, 91}));
             // Cropping changes only the canvas; every object stays, in the same place and order.
             EXPECT_EQ(StateOf(f.Doc).Objects, before.Objects); // none removed
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DocumentUndo& f = *this;
        // Each case on a fresh history over the document as the previous one left it.
        Doc.History().clear();
        const TDocumentState before = StateOf(Doc);
        c.Change(f);
        const TDocumentState after = StateOf(Doc);
        // A change that leaves the state as it was would pass every undo check without testing
        // anything.
        ASSERT_NE(after, before);
        c.After(f, before);
        // Two rounds check that a command can be undone and redone repeatedly, not just once.
        for (int round = 0; round < 2; ++round) {
            Notices = 0;
            Doc.History().undo();
            EXPECT_EQ(StateOf(Doc), before);
            EXPECT_GT(Notices, 0) << "undo left the view unrepainted";
            Notices = 0;
            Doc.History().redo();
            EXPECT_EQ(StateOf(Doc), after);
            EXPECT_GT(Notices, 0) << "redo left the view unrepainted";
        }
        Doc.History().undo(); // back to the common start for the next case
        // ASSERT stops the loop here, since a failed restore would spoil every later case.
        ASSERT_EQ(StateOf(Doc), before);
    }
}

TEST_F(DocumentUndo, ZOrderKeepsBlurredAreasLowestAndViewLayersOnTop) {
    // Added after all the fixture's objects, yet it is expected below the fixture's blurred area.
    auto* blur2 = Add(TToolKind::tkBlur, {0, 0, 10, 10});
    EXPECT_EQ(blur2->Index(), 0); // a new blurred area goes to the bottom
    // Taken before the view's layer is added, and still the expected top afterwards.
    const int top = Doc.Layers().Count() - 1;
    Doc.Arrange(Box, TArrangeCommand::acForeground);
    EXPECT_EQ(Box->Index(), top);
    Doc.Arrange(Box, TArrangeCommand::acBackground);
    // Index 2 is the first one above the two blurred areas at 0 and 1.
    EXPECT_EQ(Box->Index(), 2); // right above both blurred areas
    Doc.Arrange(Blur, TArrangeCommand::acForeground);
    EXPECT_EQ(Blur->Index(), 1); // blurred areas do not move

    // A layer of the view's own (its selection frame) stays above the objects.
    Doc.Layers().Add<TCustomLayer>();
    // With the view's layer added, bringing to the front or moving forward stops at the same
    // index, below that layer.
    Doc.Arrange(Box, TArrangeCommand::acForeground);
    EXPECT_EQ(Box->Index(), top);
    Doc.Arrange(Box, TArrangeCommand::acForward);
    EXPECT_EQ(Box->Index(), top);
}
