# A project of release 5.1 received from someone else, whose folder of the
# older core generator, "ombrix", is a link to the user's ~/.config/nvim.
# The conversion copies each HDL file of the project over the core
# generator's file of the same title there: through the link it would
# write the project's files over the user's init.vim, and over ~/.vimrc
# through the user's own link beside it. The conversion names the link and
# where it leads, copies nothing through it, and keeps the HDL files that
# were not copied as members: the user's files are as they were.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file home/.config/nvim/init.vim "set number\n"
write_file home/.vimrc "syntax on\n"
file link -symbolic home/.config/nvim/vimrc.vim ../../.vimrc
set home [file normalize home]
set before [snapshot home]

puts "--- a project of release 5.1: ombrix -> ~/.config/nvim, HDL files of the same titles"
try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set list "LIST FileManager\n"
foreach member {hdl/init.vim,hdl hdl/vimrc.vim,hdl hdl/alu.vhd,hdl ombrix/init.gen,gen} {
    append list "VALUE \"<project>/$member\"\nENDFILE\n"
}
write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"5.1\"\n" "LIST FileManager\n" $list] \
    [read_file alu/alu.prj]]
write_file alu/hdl/init.vim "entity init is end;\n"
write_file alu/hdl/vimrc.vim "entity vimrc is end;\n"
write_file alu/hdl/alu.vhd "entity alu is end;\n"
file delete -force alu/ombrix
file link -symbolic alu/ombrix $home/.config/nvim

puts "--- opened and converted"
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
try {close_project}
puts "  [lsearch -inline [split [read_file alu/alu.prj] \n] {KEY SOLVATO*}]"
puts "  members: [member_values]"
puts "  ombrix: [file readlink alu/ombrix]"
puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"
