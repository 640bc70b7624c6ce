# save_project_as keeps the work whatever happens to the project's folder
# while the shell holds the project: renamed, the folder is copied from
# where it went; removed, the copy is written from the project in memory,
# each member it could not copy named, and the copy opens with them still
# members, to be found again.
source [file join [file dirname [info script]] lib scenario.tcl]
proc members {project} {
    join [lsearch -all -inline [split [read_file $project] \n] {VALUE "*,*"}] "; "
}
foreach unit {top mid} { write_file src/$unit.vhd "entity $unit is end;\n" }
write_file src/tb_top.vhd "entity tb_top is end;\n"

puts "--- the project folder renamed while the project is open"
try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {import_files -hdl_source {src/top.vhd src/mid.vhd}}
write_file alu/notes/todo.txt "the user's notes\n"
file rename alu moved
try {save_project_as -location copy -name copy}
puts "  [lsearch -all -inline [names_below copy] {[hn]*}]"
puts "  members: [members copy/copy.prj]"
try {close_project}
puts "  the folder where it went: [lsearch -all -inline [names_below moved] {[hn]*}]"

puts "--- the project folder removed while the project is open"
try {new_project -location two -name two -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {import_files -hdl_source {src/top.vhd src/mid.vhd} -stimulus src/tb_top.vhd}
file delete -force two
try {save_project_as -location rescued -name rescued}
puts "  [names_below rescued]"
puts "  members: [members rescued/rescued.prj]"
try {close_project}
puts "the sources put back, the copy finds its members again"
foreach unit {top mid} { file copy src/$unit.vhd rescued/hdl/$unit.vhd }
file mkdir rescued/stimulus
file copy src/tb_top.vhd rescued/stimulus/tb_top.vhd
try {open_project rescued/rescued.prj}
try {close_project}
