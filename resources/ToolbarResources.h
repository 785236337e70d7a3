/* The resources of the user's bars: the button images (one bitmap of 16x16 cells on magenta, the
   transparent colour, drawn by scripts/make-toolbar-images.py; the cell order is the table of
   src/toolbars/QZFrameBars.cpp) and the customize dialog with its two pages. */
#pragma once
#define IDB_TOOLBAR 246

#define IDD_CUSTOMIZE 480
#define IDD_CUSTOMIZE_COMMANDS 481
#define IDD_CUSTOMIZE_TOOLBARS 482
#define IDC_CUSTOMIZE_TAB 4800
#define IDC_CUSTOMIZE_AREA 4801
#define IDC_CUSTOMIZE_CATEGORY 4810
#define IDC_CUSTOMIZE_COMMANDS 4811
#define IDC_CUSTOMIZE_DESCRIPTION 4812
#define IDC_CUSTOMIZE_BARS 4820
#define IDC_CUSTOMIZE_NEW 4821
#define IDC_CUSTOMIZE_RENAME 4822
#define IDC_CUSTOMIZE_DELETE 4823
#define IDC_CUSTOMIZE_RESET 4824
#define IDC_CUSTOMIZE_RESET_ALL 4825
