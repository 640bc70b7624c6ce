# A project saved when each page of a schematic was a unit of its own names
# a page of the run as the definition chosen for the schematic's unit
# ("<project>/viewdraw/sch/multi.1,MULTI" in its list of chosen files).
# The pages are one unit now; the choice names a page of the unit's own run
# and stands as it is: the project opens to the same unit, without a
# backup, and saves byte for byte as it was written. A page chosen later
# takes the choice over; a page read again keeps it; a file outside the run
# chosen later takes it from the page: the project saves one choice.
source [file join [file dirname [info script]] lib scenario.tcl]

# The chosen files the saved project lists, on one line.
proc chosen {} {
    set lines [split [read_file alu.prj] \n]
    set first [lsearch $lines "LIST UsedFile"]
    set last [lsearch -start $first $lines ENDLIST]
    return "chosen: [join [lrange $lines [expr {$first + 1}] [expr {$last - 1}]] {, }]"
}
# Whether the project file holds `text` byte for byte, and whether a backup
# lies beside it; the lines that differ when it does not.
proc compare_with {text} {
    set now [read_file alu.prj]
    puts "  [expr {$now eq $text ? {the same bytes} : {other bytes}}],\
        [expr {[llength [glob -nocomplain alu.prj.*]] == 0 ? {no backup} : {a backup}}]"
    if {$now ne $text} { show_changed_lines [split $text \n] [split $now \n] }
}

foreach unit {leaf_a leaf_b leaf_c} { write_file src/$unit.vhd [vhdl_unit $unit ""] }
schematic_page src multi 1 leaf_a
schematic_page src multi 2 leaf_b
schematic_page src multi 3 leaf_c
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/leaf_a.vhd ../src/leaf_b.vhd ../src/leaf_c.vhd}}
try {import_files -schematic {../src/sch/multi.1 ../src/sch/multi.2 ../src/sch/multi.3}}
try {set_root MULTI}
try {save_project}
set design [dump_all_modules -tree true]
try {close_project}

puts "--- the project file as the earlier release wrote it, with page 1 chosen for MULTI"
set text [read_file alu.prj]
regsub {LIST UsedFile\n} $text "LIST UsedFile\nVALUE \"<project>/viewdraw/sch/multi.1,MULTI\"\n" text
write_file alu.prj $text
try {open_project alu.prj}
puts "  [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}]"
puts "opened:"
compare_with $text
try {save_project}
puts "saved:"
compare_with $text
try {close_project}
try {open_project alu.prj}
try {save_project}
puts "opened and saved again:"
compare_with $text

puts "--- page 1 read again from disk: the choice and the unit stay"
schematic_page viewdraw multi 1 leaf_a
foreach name {sch/multi.1 wir/multi.1} { file mtime viewdraw/$name [expr {[clock seconds] + 10}] }
try {refresh}
puts "  [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}]"
try {save_project}
puts "  [chosen]"

puts "--- page 2 chosen: it takes the choice over, the unit stays"
try {use_source_file -file viewdraw/sch/multi.2 -module MULTI}
puts "  [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}]"
try {save_project}
puts "  [chosen]"
try {close_project}
try {open_project alu.prj}
puts "  [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}]"
try {save_project}
puts "  [chosen]"

puts "--- an HDL file defining the unit too, chosen after a page: one choice saved"
write_file ../src/multi_alt.vhd [vhdl_unit multi leaf_c]
try {import_files -hdl_source ../src/multi_alt.vhd}
try {use_source_file -file viewdraw/sch/multi.1 -module multi}
try {save_project}
puts "  [chosen]"
try {use_source_file -file hdl/multi_alt.vhd -module multi}
puts [dump_all_modules -tree true]
try {save_project}
puts "  [chosen]"
try {close_project}
