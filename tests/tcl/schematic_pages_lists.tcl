# A schematic drawn on several pages is one unit: its instances are those
# of every page, and its file is the last page. Imported in one command, the
# pages come in together as an open reads them: no page is taken for a
# second definition of the unit, and the unit keeps every page's instances
# and the tools receive every unit's file. Pages dropped into the project's
# schematic folder while it is open come in the same way, and a page
# imported later joins the unit.
#
# The pace of the checks is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with a short one.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options SCHEMATIC_PAGES_SESSION "IDE_TIMER_INTERVAL = 20\n"

# A page of schematic `title` whose netlist places the VHDL units `units`.
proc page {folder title number units} {
    write_file $folder/sch/$title.$number "schematic $title, page $number\n"
    set netlist ""
    set instance 0
    foreach unit $units { append netlist "AS [incr instance] VHDL=$unit\n" }
    set instance 0
    foreach unit $units { append netlist "I [incr instance] $unit 1 0 0\n" }
    write_file $folder/wir/$title.$number $netlist
}

foreach unit {leaf_a leaf_b leaf_c leaf_d leaf_e leaf_f} { write_file src/$unit.vhd [vhdl_unit $unit ""] }
page src multi 1 leaf_a
page src multi 2 leaf_b
page src multi 3 {leaf_c leaf_a}
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/leaf_a.vhd ../src/leaf_b.vhd ../src/leaf_c.vhd ../src/leaf_d.vhd ../src/leaf_e.vhd ../src/leaf_f.vhd}}

puts "--- three pages in one import: one unit, every page's instances, nothing defined twice"
try {import_files -schematic {../src/sch/multi.1 ../src/sch/multi.2 ../src/sch/multi.3}}
try {set_root MULTI}
lists_and_reopen {MULTI}

puts "--- a fourth page imported on its own: the unit takes it too"
page ../src multi 4 leaf_f
try {import_files -schematic ../src/sch/multi.4}
lists_and_reopen {MULTI}

puts "--- two pages dropped into the schematic folder while the project is open"
page viewdraw wide 1 leaf_d
page viewdraw wide 2 leaf_e
wait_for_checks 300
lists_and_reopen {WIDE MULTI}

puts "--- a project file that holds a page as the unit's chosen file (as the import of pages one by one left it)"
puts "--- opens to the same unit, and says nothing of it"
set before [design_and_lists {MULTI}]
try {close_project}
set text [read_file alu.prj]
regsub {LIST UsedFile\n} $text "LIST UsedFile\nVALUE \"<project>/viewdraw/sch/multi.1,MULTI\"\n" text
write_file alu.prj $text
try {open_project alu.prj}
puts "  [expr {$before eq [design_and_lists {MULTI}] ? {the same design and lists} : {another design or other lists}}]"
try {close_project}
