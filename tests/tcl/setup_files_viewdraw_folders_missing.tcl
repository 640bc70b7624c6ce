# The schematic editor's folder "vf" with its project list "project.lst"
# missing beside "viewdraw.ini" (a checkout that keeps no empty folder and
# no project list, an older shell killed between the file and its folders):
# the next open makes the folder again and writes the project list, with no
# error, and every open after it finds them. The other, empty, folders of
# the editor are left as they are.
source [file join [file dirname [info script]] lib scenario.tcl]
proc show_viewdraw {} {
    puts "  viewdraw: [lsort [glob -nocomplain -tails -directory alu/viewdraw *]]"
    set list alu/viewdraw/vf/project.lst
    puts "  project.lst: [expr {[file exists $list] ? [join [split [string trim [read_file $list]] \n] {, }] : {none}}]"
}

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
set ini [read_file alu/viewdraw/viewdraw.ini]
puts "--- the folders below viewdraw/ gone, viewdraw.ini left"
foreach folder {vf sch sym wir} { file delete -force alu/viewdraw/$folder }
show_viewdraw
try {open_project alu/alu.prj}
try {close_project}
show_viewdraw
puts "  viewdraw.ini as it was: [expr {[read_file alu/viewdraw/viewdraw.ini] eq $ini}]"
puts "--- opened again: nothing to make, nothing said"
try {open_project alu/alu.prj}
try {close_project}
show_viewdraw
