#pragma once
// Accessibility of the options tree: a list with one item per row, named by its
// caption. Check-box rows are checkable and tell whether they are checked and
// enabled; every row can be selected (as a click on its caption does) and check-box
// rows can be toggled (as a click on the box does); both raise the tree's OnChange.

// Installs the interface factory once; the tree calls it when it is made.
void InstallTreeAccessibility();
