/*
 * Builds and runs the annotation editor: a top row of capture and send buttons, a column of tool
 * buttons, and a panel with the shot view above its properties panel. Execute keeps one window
 * alive from opening to opening, gives it the current input, prepares it, runs it modally, stores
 * its size, then releases the shot. Each release keeps the shot's bitmap and view buffer memory,
 * and the next CreateShot takes them over. ConnectHistory and ShowShotFrame route change callbacks
 * into the QUndoStack, so each gesture, style, text or capture-area change becomes one undo step.
 */
#include "editor/UEditor.h"

#include "controls/ToolBtn.h"
#include "core/SharedImages.h"
#include "delivery/USendTo.h"
#include "editor/EditorUndo.h"
#include "editor/ShotInteraction.h"
#include "editor/UShot.h"
#include "editor/tools/UToolCursor.h"
#include "editor/tools/UToolText.h"

#include <utility>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

struct TButtonInfo {
    const char* Glyph;
    const char* Hint;
    const char* Shortcut; // shown in the tool tip; empty: none
};

// Runs parallel to kSendDest: the button at index i sends to the destination at index i, so both
// arrays need the same order and six entries.
constexpr TButtonInfo kSendButtons[] = {
    {"send-clipboard", "Send to Clipboard", "Ctrl+C"},
    {"send-file", "Send to File", "Ctrl+S"},
    {"send-email", "Send to EMail", ""},
    {"send-ftp", "Send to FTP", ""},
    {"send-printer", "Send to Printer", "Ctrl+P"},
    {"send-program", "Send to My Program", ""},
};
constexpr TSendToDestination kSendDest[] = {
    TSendToDestination::destClipboard, TSendToDestination::destFile,
    TSendToDestination::destEmail,     TSendToDestination::destFTP,
    TSendToDestination::destPrinter,   TSendToDestination::destProgram,
};
// BuildToolColumn tags these buttons 1 to 5 in this order, and those tags are the tool ids a click
// arms.
constexpr TButtonInfo kToolButtons[] = {
    {"tool-arrow", "Arrow", "A"}, {"tool-shape", "Shape", "S"}, {"tool-sequence", "Sequence", "N"},
    {"tool-text", "Text", "T"},   {"tool-blur", "Blur", "B"},
};

TToolBtn* MakeBtn(QWidget* parent, const TButtonInfo& info, int x, int y, int w, int h) {
    auto* b = new TToolBtn(parent);
    b->setGeometry(x, y, w, h);
    b->LoadGlyphs(QString::fromLatin1(info.Glyph), 20);
    QString hint = QString::fromLatin1(info.Hint);
    b->SetHint(hint);
    // The shortcut appears only when it is non-empty, as in "Send to File (Ctrl+S)".
    if (*info.Shortcut)
        b->setToolTip(hint + QStringLiteral(" (") + QString::fromLatin1(info.Shortcut) +
                      QLatin1Char(')'));
    return b;
}

QFrame* MakeLine(QWidget* parent, QFrame::Shape shape, const QRect& r) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(r);
    return line;
}

} // namespace

int TEditorForm::Execute() {
    // The input holds pointers to the form's static config and images, so the editor reads and
    // writes those objects themselves.
    TEditorInput input;
    input.Config = &Config;
    input.Source = {&ScreenImage, &CaptureRect, &ShotImage};
    input.CursorImage = &CursorImage;
    input.CursorPos = CursorPos;
    input.OutputImage = &OutputImage;
    input.SendTo = [](TSendToDestinations d) { return SendTo(d); };
    // One window from opening to opening, gone before the application (widgets must
    // not outlive it).
    static QPointer<TEditorForm> kept;
    // A later opening reuses the window; SetInput releases the old shot first.
    if (kept) {
        kept->SetInput(input);
    } else {
        kept = new TEditorForm(input);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete kept; });
    }
    TEditorForm& form = *kept;
    form.Prepare();
    form.exec();
    form.hide(); // exec also returns when the application quits
    form.StoreWindowState();
    // The view and its history go after each run, while its memory stays for Prepare's CreateShot.
    form.ReleaseShot();
    return form.Tag();
}

// Fixed sizes of 35 px for the top row, 38 px for the tool column and 85 px for the properties
// panel; the shot view takes the rest.
TEditorForm::TEditorForm(const TEditorInput& input, QWidget* parent)
    : QDialog(parent), FInput(input), FUndo(new QUndoStack(this)) {
    setWindowTitle(QStringLiteral("Kapto - Annotation Editor"));
    // A window of its own in the taskbar, with the usual frame buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(MinWidth, MinHeight);
    resize(DefaultWidth, DefaultHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* panel2 = new QWidget(this);
    panel2->setFixedHeight(35);
    BuildTopRow(panel2);
    outer->addWidget(panel2);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* pTools = new QWidget(this);
    pTools->setFixedWidth(38);
    BuildToolColumn(pTools);
    body->addWidget(pTools);

    auto* panel7 = new QFrame(this);
    panel7->setFrameShape(QFrame::StyledPanel);
    panel7->setFrameShadow(QFrame::Raised);
    auto* panel7Layout = new QVBoxLayout(panel7);
    panel7Layout->setContentsMargins(1, 1, 1, 1);
    panel7Layout->setSpacing(0);
    pShot = new QWidget(panel7);
    pShotProp = new QFrame(panel7);
    pShotProp->setFixedHeight(85);
    pShotProp->setAccessibleName(QStringLiteral("Properties"));
    panel7Layout->addWidget(pShot, 1);
    panel7Layout->addWidget(pShotProp);
    body->addWidget(panel7, 1);
    outer->addLayout(body, 1);
    auto* shotLayout = new QVBoxLayout(pShot);
    shotLayout->setContentsMargins(0, 0, 0, 0);

    AddShortcuts();
    CreateShot();
}

TEditorForm::~TEditorForm() {
    ReleaseShot(); // the view goes before the window (its frames live in the window's panel)
}

void TEditorForm::SetInput(const TEditorInput& input) {
    ReleaseShot(); // the view works on the input it was made for
    FInput = input;
}

void TEditorForm::CreateShot() {
    // The shot shows its properties in pShotProp; before the first release the kept memory it
    // takes over is empty.
    FShot = new TShot(pShot, pShotProp, *FInput.Config);
    pShot->layout()->addWidget(FShot);
    FShot->View()->setAccessibleName(QStringLiteral("Shot"));
    // The previous shot's memory: fresh pages cost more than the painting.
    FShot->Bitmap() = std::move(FKeptPicture);
    FShot->View()->BufferStorage() = std::move(FKeptFrame);
    // The interaction is a child of the shot, so deleting the shot in ReleaseShot frees it too.
    FInteraction = new TShotInteraction(*FShot);
    FShot->OnAddToolEnd = [this](TShot*) { ReleaseToolButtons(); };
    FShot->OnShowProp = [this](TShot*) { ShowShotFrame(); };
    ConnectHistory();
}

void TEditorForm::ReleaseShot() {
    // Releasing twice is harmless: once FShot is null, nothing happens.
    if (!FShot) return;
    FShotFrame = nullptr;
    FUndo->clear(); // removed objects it holds go while their view still exists
    FKeptPicture = std::move(FShot->Bitmap());
    FKeptFrame = std::move(FShot->View()->BufferStorage());
    delete FShot; // its interaction with it
    FShot = nullptr;
    FInteraction = nullptr;
    // The frames that showed its properties: no timer of theirs may reach it later.
    qDeleteAll(pShotProp->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TEditorForm::BuildTopRow(QWidget* row) {
    auto* panel6 = new QWidget(row);
    panel6->setGeometry(0, 0, 504, 33);
    btTakeScreenShot = MakeBtn(panel6, {"camera", "Take Screen Shot", ""}, 2, 0, 32, 31);
    btTakeScreenShot->OnClick = [this](TToolBtn*) { btTakeScreenShotClick(); };
    MakeLine(panel6, QFrame::VLine, {38, 3, 2, 27});
    TToolBtn** sends[] = {&btClipboard, &btFile, &btEmail, &btFTP, &btPrinter, &btProgram};
    // Six send buttons 45 px apart, starting at x 51; the printer button (i 4) sits at x 231.
    for (int i = 0; i < 6; ++i) {
        *sends[i] = MakeBtn(panel6, kSendButtons[i], 51 + 45 * i, 1, 36, 31);
        const TSendToDestination dest = kSendDest[i];
        (*sends[i])->OnClick = [this, dest](TToolBtn*) { SendCanvas(dest); };
    }
}

void TEditorForm::BuildToolColumn(QWidget* column) {
    auto* label1 = new QLabel(QStringLiteral("Tools"), column);
    label1->move(5, 8);
    MakeLine(column, QFrame::HLine, {3, 24, 32, 2});
    // Buttons sit 33 px apart from y 30, and Tag i+1 is the tool id, so Text gets 4.
    for (int i = 0; i < 5; ++i) {
        TToolBtn* b = MakeBtn(column, kToolButtons[i], 3, 30 + 33 * i, 30, 27);
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
        b->Tag = i + 1;
        b->OnClick = [this](TToolBtn* sender) { ToolBtn5Click(sender); };
        // A double click keeps the tool armed from object to object.
        b->OnDblClick = [this](TToolBtn* sender) {
            sender->SetDown(true);
            FInteraction->ArmTool(sender->Tag, true);
        };
        ToolBtn[i] = b;
    }
}

void TEditorForm::Prepare() {
    // Recreates the shot if the last run released it.
    if (!FShot) CreateShot();
    const TConfiguration& c = *FInput.Config;
    // The normal size first, so that it is the one a maximised window returns to.
    setWindowState(Qt::WindowNoState);
    // A stored size is raised to at least the minimum; a missing size (0 or less) gives the
    // default.
    if (c.EditorWidth > 0 && c.EditorHeight > 0)
        resize(std::max<int>(c.EditorWidth, MinWidth), std::max<int>(c.EditorHeight, MinHeight));
    else
        resize(DefaultWidth, DefaultHeight);
    if (c.EditorWindowState == TWindowState::wsMaximized) setWindowState(Qt::WindowMaximized);
    ReleaseToolButtons();
    // Any close other than the capture button reports mrClosed.
    FTag = mrClosed;
    TShotSource& s = FInput.Source;
    FShot->LoadImage(*s.Screen, *s.CaptureRect, *s.Shot);
    if (FInput.CursorImage)
        FShot->SetCursorParams(*FInput.CursorImage, FInput.CursorPos.X, FInput.CursorPos.Y);
    FShot->SetSelection(nullptr);
    FShot->ShowProp();
    FShot->ScrollToCenter(0, 0);
}

void TEditorForm::StoreWindowState() {
    TConfiguration& c = *FInput.Config;
    const Qt::WindowStates st = windowState();
    // A minimised window stores nothing. A maximised one stores only its state, so the remembered
    // normal size is kept.
    if (st & Qt::WindowMinimized) return;
    if (st & Qt::WindowMaximized) {
        c.EditorWindowState = TWindowState::wsMaximized;
        return;
    }
    c.EditorWindowState = TWindowState::wsNormal;
    c.EditorWidth = width();
    c.EditorHeight = height();
}

void TEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The view takes the focus so that Escape and the arrow keys reach its handlers.
    FShot->View()->setFocus();
}

void TEditorForm::keyPressEvent(QKeyEvent* event) {
    // Escape belongs to the view (tool release, deselection), never closes the editor.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEditorForm::AddShortcuts() {
    const struct {
        QKeySequence Keys;
        TSendToDestination Dest;
    } sends[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), TSendToDestination::destClipboard},
        {QKeySequence(Qt::CTRL | Qt::Key_S), TSendToDestination::destFile},
        {QKeySequence(Qt::CTRL | Qt::Key_P), TSendToDestination::destPrinter},
    };
    // Ctrl+C, Ctrl+S and Ctrl+P send the same way as the matching buttons.
    for (const auto& s : sends) {
        auto* sc = new QShortcut(s.Keys, this);
        const TSendToDestination dest = s.Dest;
        connect(sc, &QShortcut::activated, this, [this, dest] { SendCanvas(dest); });
    }
    const struct {
        QKeySequence Keys;
        bool Redo;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), true},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), true},
    };
    // Undo is Ctrl+Z; redo is Ctrl+Shift+Z or Ctrl+Y.
    for (const auto& k : keys) {
        auto* sc = new QShortcut(k.Keys, this);
        const bool redo = k.Redo;
        connect(sc, &QShortcut::activated, this, [this, redo] {
            // A drag or a held key in progress first becomes its own step.
            if (FInteraction) FInteraction->EndGesture();
            if (redo)
                FUndo->redo();
            else
                FUndo->undo();
        });
    }
}

void TEditorForm::ConnectHistory() {
    FInteraction->OnObjectAdded = [this](TToolBase* object) {
        FUndo->push(new TAddObjectCommand(*FShot, object));
    };
    FInteraction->OnGeometryChanged = [this](TToolBase* object, const TFloatRect& location,
                                             const std::vector<TFloatPoint>& points) {
        // The old geometry is the interaction's snapshot; the new one is the object as it stands
        // now.
        FUndo->push(new TGeometryCommand(*FShot, object, {location, points},
                                         {object->Location(), object->FPoints}));
    };
    FInteraction->OnToolKey = [this](int toolId) { ToolBtn[toolId - 1]->SetDown(true); };
    FInteraction->OnCursorVisibleChanged = [this](bool visible) {
        FUndo->push(new TCursorVisibleCommand(*FShot, visible));
    };
    FInteraction->OnDeleteSelected = [this] {
        // The delete command is built for whatever is selected at that moment.
        FUndo->push(new TDeleteObjectCommand(*FShot, FShot->Selection()));
    };
    FInteraction->OnArrangeSelection = [this](TArrangeCommand command) {
        TToolBase* object = FShot->Selection();
        if (!object) return;
        const int before = object->Index();
        FShot->ArrangeSelection(command);
        // A step is pushed only when the index changed, so an arrangement that leaves an object at
        // index 4 adds nothing.
        if (object->Index() != before)
            FUndo->push(new TArrangeObjectCommand(*FShot, object, before, object->Index()));
    };
    FShot->OnStyleChanged = [this](std::vector<TStyleChange>&& changes, int property) {
        FUndo->push(new TStyleCommand(*FShot, std::move(changes), property));
    };
    FShot->OnTextEdited = [this](TToolBase* text, const QString& before) {
        FUndo->push(new TTextCommand(*FShot, static_cast<TToolText*>(text), before));
    };
}

// Called after a tool is added and on each Prepare, so no tool button stays down.
void TEditorForm::ReleaseToolButtons() {
    for (TToolBtn* b : ToolBtn)
        b->SetDown(false);
}

void TEditorForm::ToolBtn5Click(TToolBtn* sender) {
    // Also when the click released the button: the view stays armed for that tool.
    FInteraction->ArmTool(sender->Tag);
}

void TEditorForm::SendCanvas(TSendToDestination dest) {
    // Renders the canvas into the output image, then sends it to that single destination. Nothing
    // happens without an output image or a send function.
    if (!FInput.OutputImage || !FInput.SendTo) return;
    FShot->GetCanvasImage(*FInput.OutputImage);
    TSendToDestinations set;
    set.Include(dest);
    FInput.SendTo(set);
}

void TEditorForm::btTakeScreenShotClick() {
    // close ends exec, and Execute then returns the form's Tag.
    FTag = mrTakeScreenShot;
    close();
}

void TEditorForm::ShowShotFrame() {
    // Each call builds a new frame in the properties panel. Its edits go to the history, and
    // SetShotFrame lets the arrow keys step it.
    FShotFrame = new TShotFrame(pShotProp, FShot, FInput.Source);
    FShotFrame->setGeometry(0, 0, pShotProp->width(), pShotProp->height());
    FShotFrame->Fill();
    FShotFrame->OnStepsDone = [this](const TRect& before, const TRect& after) {
        FUndo->push(new TCaptureAreaCommand(*FShot, FInput.Source, before, after));
    };
    FShotFrame->OnBackgroundChanged = [this](TColor before, TColor after) {
        FUndo->push(new TBackgroundColorCommand(*FShot, before, after));
    };
    FShotFrame->OnCursorVisibleChanged = [this](bool visible) {
        FUndo->push(new TCursorVisibleCommand(*FShot, visible));
    };
    FShotFrame->show();
    FInteraction->SetShotFrame(FShotFrame);
}
