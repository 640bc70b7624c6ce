# A project received from someone else holds symbolic links: a file that
# leads to the user's key, a folder that leads to the user's home (with a
# large sparse file in it), a link to nothing. save_project_as copies each
# link that leads out of the project folder, or nowhere, as a link with the
# same text, as a backup archive stores it: nothing of the home is read
# into the copy. A link that stays inside the project folder is read
# through as before, and a member that lives outside through a link keeps
# living there in the copy.
source [file join [file dirname [info script]] lib scenario.tcl]
# What stands at each name below `folder`: a link with its text, a folder,
# or a file with its first line.
proc show {folder} {
    foreach entry [lsort [glob -nocomplain -directory $folder * .*]] {
        if {[file tail $entry] in {. ..}} continue
        set name [string range $entry [string length $folder/] end]
        if {[file type $entry] eq "link"} {
            puts "  $name -> [file readlink $entry]"
        } elseif {[file isdirectory $entry]} {
            show $entry
        } else {
            puts "  $name: [lindex [split [read_file $entry] \n] 0]"
        }
    }
}
proc show_copy {folder names} {
    foreach name $names {
        set entry $folder/$name
        if {[catch {file type $entry} type]} {
            puts "  $name: not there"
        } elseif {$type eq "link"} {
            puts "  $name -> [file readlink $entry]"
        } elseif {$type eq "directory"} {
            puts "  $name: a folder"
        } else {
            puts "  $name: a file: [lindex [split [read_file $entry] \n] 0]"
        }
    }
}
proc home_as_it_was {} {
    set now [list [read_file home/.ssh/id_rsa] [read_file home/notes/todo.txt] [file size home/disk.img]]
    expr {$now eq $::home_before}
}

puts "--- a fake home, and a project whose folder holds links into it"
set home [file join [pwd] home]
write_file home/.ssh/id_rsa "the user's key\n"
write_file home/notes/todo.txt "the user's own\n"
close [open home/disk.img w]
exec truncate -s 16M home/disk.img
set home_before [list [read_file home/.ssh/id_rsa] [read_file home/notes/todo.txt] [file size home/disk.img]]
write_file shared/ip.vhd "entity ip is end;\n"
write_file src/alu.vhd "entity alu is end;\n"
try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {import_files -hdl_source src/alu.vhd}
try {close_project}
exec ln -s ../../home/.ssh/id_rsa alu/hdl/notes.txt
exec ln -s $home alu/docs
exec ln -s ../nowhere.txt alu/hdl/gone.txt
exec ln -s alu.vhd alu/hdl/same.vhd
file link -symbolic alu/stimulus/ip.vhd [file join [pwd] shared/ip.vhd]
# The member that lives outside through a link, as the project file names it.
write_file alu/alu.prj [string map [list "LIST FileManager\n" "LIST FileManager\nVALUE \"<project>/stimulus/ip.vhd,hdl\"\nENDFILE\n"] \
    [read_file alu/alu.prj]]
try {open_project alu/alu.prj}
set names {hdl/alu.vhd hdl/notes.txt docs hdl/gone.txt hdl/same.vhd stimulus/ip.vhd}

puts "--- every file: the links that lead out stay links, the one inside is read through"
try {save_project_as -location copies/all -name all}
show_copy copies/all $names
puts "  the key is nowhere in the copy: [expr {[catch {exec grep -rl "the user's key" copies/all}] == 1}]"
puts "  the home is as it was: [home_as_it_was]"
try {close_project}

puts "--- the member files only: the member's link too"
try {open_project alu/alu.prj}
try {save_project_as -location copies/members -name members -files project}
show_copy copies/members {hdl/alu.vhd stimulus/ip.vhd hdl/notes.txt docs}
puts "  the home is as it was: [home_as_it_was]"
try {close_project}

puts "--- the project itself is as it was"
show alu/hdl
