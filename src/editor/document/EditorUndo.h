#pragma once
// The editor's undo history: one command class per kind of change of the document
// (see commands/). Each command calls the document's own operation; a command pushed
// after the change was made skips its first redo. Tool defaults are never touched by
// undo or redo.

#include "editor/document/commands/AddObjectCommand.h"
#include "editor/document/commands/ArrangeCommand.h"
#include "editor/document/commands/BackgroundColorCommand.h"
#include "editor/document/commands/CaptureAreaCommand.h"
#include "editor/document/commands/CropCommand.h"
#include "editor/document/commands/CursorVisibleCommand.h"
#include "editor/document/commands/DeleteObjectCommand.h"
#include "editor/document/commands/EditorCommand.h"
#include "editor/document/commands/GeometryCommand.h"
#include "editor/document/commands/StyleCommand.h"
#include "editor/document/commands/TextCommand.h"
